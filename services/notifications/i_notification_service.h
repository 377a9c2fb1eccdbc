#pragma once

#include <string>

#include "engine/date_time.h"

namespace Notifications {

// Local notifications on the phone, at most one pending per notification id. Main thread only.
class INotificationService {
 public:
  virtual ~INotificationService() = default;

  // Schedules the notification at `fireDate` (UTC), replacing whatever was pending under `id`.
  virtual void SetLocalNotification(const std::string& id, const std::string& title, const std::string& description,
                                    engine::DateTime fireDate, const std::string& smallIcon,
                                    const std::string& largeIcon, int notificationStyle) = 0;
  // Takes back what is pending under `id`; nothing when there is none.
  virtual void CancelLocalNotification(const std::string& id) = 0;
};

}  // namespace Notifications
