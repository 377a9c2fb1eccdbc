#pragma once

#include <optional>
#include <string>

#include "engine/date_time.h"
#include "engine/event.h"

namespace platform {

// A channel the app's notifications are sent on. Importance 3 is the platform's default.
struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;
};

// One notification to show at `fireTime` (UTC).
struct PlatformNotification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  engine::DateTime fireTime;
  int style = 0;
};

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
