/*
 * Presents a single Android notification channel through the INotificationService interface: the
 * channel is fixed at construction, and scheduling and cancelling both act on it.
 */
#pragma once

#include <memory>
#include <string>

#include "services/notifications/android_notification_service.h"
#include "services/notifications/i_notification_service.h"

namespace Notifications {

// The notification library's facade: an AndroidNotificationService on one channel, to which
// every call goes.
class NotificationService final : public INotificationService {
 public:
  NotificationService(std::string channelId, std::string channelName, std::string channelDescription,
                      std::shared_ptr<platform::INotificationPlatform> platform);

  void SetLocalNotification(const std::string& id, const std::string& title, const std::string& description,
                            engine::DateTime fireDate, const std::string& smallIcon, const std::string& largeIcon,
                            int notificationStyle) override;
  void CancelLocalNotification(const std::string& id) override;

 private:
  // Set in the constructor and never replaced, so the calls dereference it without a null check.
  // The unique_ptr also makes the facade non-copyable.
  std::unique_ptr<AndroidNotificationService> service;
};

}  // namespace Notifications
