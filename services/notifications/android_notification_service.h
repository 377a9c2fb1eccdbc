#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/subscription.h"
#include "platform/notifications/notification_platform.h"
#include "services/notifications/i_notification_service.h"

namespace Notifications {

// The notification service over the phone's local notifications: one channel, and for each
// notification id the platform's id of its pending notification in the player preference
// kPreferencePrefix + id (-1 or absent: none). A notification received while the game runs is
// cancelled at once; its preference stays, and cancelling that spent id later does nothing.
// Main thread only.
class AndroidNotificationService final : public INotificationService {
 public:
  // A fixed prefix keeps remote ids away from the game's other preferences.
  static constexpr std::string_view kPreferencePrefix = "kx_local_notification_";
  static constexpr std::size_t kMaxIdLength = 64;
  static constexpr int kDefaultImportance = 3;
  static constexpr int kNoNotification = -1;

  // Registers the channel (importance default) and listens for received notifications.
  AndroidNotificationService(std::shared_ptr<platform::INotificationPlatform> platform, std::string channelId,
                             std::string channelName, std::string channelDescription);
  AndroidNotificationService(const AndroidNotificationService&) = delete;
  AndroidNotificationService& operator=(const AndroidNotificationService&) = delete;

  // An id outside [A-Za-z0-9_-]{1,64} is refused with an error and nothing changes.
  void SetLocalNotification(const std::string& id, const std::string& title, const std::string& description,
                            engine::DateTime fireDate, const std::string& smallIcon, const std::string& largeIcon,
                            int notificationStyle) override;
  void CancelLocalNotification(const std::string& id) override;

  static bool IsValidNotificationId(std::string_view id);
  static std::string PreferenceKey(std::string_view id);

 private:
  // Cancels the id's pending notification, if any, and forgets it.
  void CancelPending(const std::string& key);
  bool CheckId(const std::string& id, const char* operation) const;

  std::shared_ptr<platform::INotificationPlatform> platform;
  // The channel notifications are sent on.
  std::string notificationId;
  platform::NotificationChannel channel;
  engine::Subscription received;
};

}  // namespace Notifications
