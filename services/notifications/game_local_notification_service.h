#pragma once

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>

#include "engine/date_time.h"
#include "engine/task.h"
#include "services/notifications/notification_config.h"
#include "services/notifications/remote_notification_config.h"

namespace KorvixGames::Firebase {
class IRemoteConfig;
}

namespace Plumvale2::LocalNotification {

// The game's reminders while it is closed: days away, the free gacha ready again, and what an
// overseer has gathered. Texts and timings come from the remote value
// "local-notification-configs", read once by Init; without one nothing is scheduled in the run.
// Notifications go out through INotificationService, their texts through ILocalization; the
// key-value store, the overseers and the economy are read from the service locator when needed.
// Nothing is scheduled while the player preference "LocalNotificationEnable" is 0, and an Init
// with it 0 takes back what an earlier run left pending.
// Static, as the shop tile, the overseers' events and the QA commands reach it. Main thread only.
class GameLocalNotificationService {
 public:
  static constexpr const char* kRemoteConfigKey = "local-notification-configs";
  static constexpr const char* kFreeGachaDelayKey = "free-gacha-delay";
  static constexpr const char* kLastFreeGachaGetKey = "last-free-gacha-get";
  static constexpr const char* kEnabledPreference = "LocalNotificationEnable";
  static constexpr double kFirstPassDelaySeconds = 3;
  static constexpr int kOverseerNotificationSeconds = 14400;

  GameLocalNotificationService() = delete;

  // Reads the configuration, schedules the overseer notification (kOverseerNotificationSeconds)
  // whenever an overseer is equipped or levels up, and, with a configuration, starts the first
  // pass on the kept routine host: 3 s of game time later (once localization is registered) the
  // days-away reminders and the free-gacha notification, then, once the economy has loaded, the
  // overseer notification. Calling it again starts over.
  static void Init(std::shared_ptr<KorvixGames::Firebase::IRemoteConfig> remoteConfig);

  // After a free draw: the gacha notification when the free draw will be ready again.
  static void RegisterFreeGachaNotification();
  // The overseer-income notification `secondsToNotification` from now, naming the equipped
  // overseer with the highest income; nothing without one that earns.
  static void RegisterOverseerCurrencyGainedNotification(int secondsToNotification);
  // Schedules one configured notification with its localized texts.
  static void SetLocalNotification(engine::DateTime time, const NotificationConfig& config);

  // The notification switch of the settings: stores it; off cancels every pending notification
  // of the configuration, on schedules the days-away, free-gacha and overseer ones again at the
  // next focus loss, when the player leaves and the days away start counting.
  static void SetNotificationsEnabled(bool enabled);
  static bool NotificationsEnabled();

  // The configuration read by Init; none before Init or when there was no value.
  static const std::optional<RemoteNotificationConfig>& Configs();

  // Stops the first pass and forgets the configuration and the subscriptions.
  static void ResetForTests();

 private:
  static engine::Task<void> FirstPass(std::stop_token host, std::stop_token pass);
  static void RegisterTimeAwayNotifications();
  static void ScheduleAll();
  static void CancelAll();
  // (title, text) of the overseer-income notification.
  static std::optional<std::pair<std::string, std::string>> GetStringsForManagerNotification(double secondsElapsed);
  static void Schedule(const std::string& id, const std::string& title, const std::string& text,
                       engine::DateTime time);
};

}  // namespace Plumvale2::LocalNotification
