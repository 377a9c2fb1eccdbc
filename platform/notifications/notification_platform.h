#pragma once

#include <optional>
#include <string>

#include "engine/event.h"
#include "platform/notifications/notification_channel.h"
#include "platform/notifications/platform_notification.h"

namespace platform {

// The phone's local-notification service: scheduled notifications outlive the app and show in
// the system tray when due. Main thread only.
class INotificationPlatform {
 public:
  using ReceivedEvent = engine::Event<int>;

  virtual ~INotificationPlatform() = default;

  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // The platform's id of the scheduled notification; none when it could not be scheduled (the
  // reason is logged).
  virtual std::optional<int> SendNotification(const PlatformNotification& notification,
                                              const std::string& channelId) = 0;
  // Removes a scheduled or shown notification; an unknown id does nothing.
  virtual void CancelNotification(int id) = 0;
  // Raised with the platform id when a notification comes due while the app runs.
  virtual ReceivedEvent::View& OnNotificationReceived() = 0;
};

}  // namespace platform
