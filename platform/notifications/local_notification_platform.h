#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/call_log.h"
#include "platform/notifications/notification_platform.h"

namespace platform {

// The local-notification stand-in. The schedule is kept atomically in
// <persistent data>/platform/notifications/scheduled.json. A notification that comes due while
// the game runs is moved to the tray and raises "received" (the game cancels it, which takes it
// out of the tray again). What came due while the game was closed is found at the next start and
// shown in the tray panel (NotificationTray) until the player clears it. Nothing pops up on the
// desktop: firing while closed would need a scheduler outliving the game, which a stand-in must
// not install. Faults ("notifications_fault"): "permission_denied" (sends get an id but are
// dropped, as without the permission), "send_error" (sends fail). Main thread only.
class LocalNotificationPlatform final : public INotificationPlatform,
                                        public std::enable_shared_from_this<LocalNotificationPlatform> {
 public:
  struct Entry {
    int id = 0;
    std::string channel;
    PlatformNotification notification;
  };

  // Loads the schedule; when a runtime exists, adds the kept "NotificationTray" object that
  // polls every frame and shows the tray.
  static std::shared_ptr<LocalNotificationPlatform> Create();

  // Loads the schedule (an unreadable file is moved aside and logged) and moves what came due
  // meanwhile into the tray. Nothing polls it: Create() adds the poller.
  LocalNotificationPlatform();

  void RegisterChannel(const NotificationChannel& channel) override;
  std::optional<int> SendNotification(const PlatformNotification& notification, const std::string& channelId) override;
  void CancelNotification(int id) override;
  ReceivedEvent::View& OnNotificationReceived() override { return received_; }

  // Fires what is due by the UTC clock, earliest first.
  void Poll();
  // The player cleared the tray.
  void ClearTray();

  const std::vector<Entry>& Scheduled() const { return scheduled_; }
  // Shown and not cleared, in the order they came due.
  const std::vector<Entry>& Tray() const { return tray_; }
  // Changes whenever the tray does.
  int TrayVersion() const { return trayVersion_; }
  const std::vector<NotificationChannel>& Channels() const { return channels_; }
  const CallLog& Calls() const { return calls_; }

 private:
  void Load();
  void Save() const;
  // Moves what is due at `now` from the schedule to the tray; the moved ids, earliest first.
  std::vector<int> DeliverDue(engine::DateTime now);

  CallLog calls_;
  const std::filesystem::path file_;
  int nextId_ = 1;
  std::vector<NotificationChannel> channels_;
  std::vector<Entry> scheduled_;
  std::vector<Entry> tray_;
  int trayVersion_ = 0;
  ReceivedEvent received_;
};

}  // namespace platform
