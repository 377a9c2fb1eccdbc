#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/notifications/notification_config.h"

namespace Plumvale2::LocalNotification {

// A reminder `Days` days from now, drawn from `Notifications`.
struct TimeAwayNotificationConfig {
  float Days = 0;
  std::vector<NotificationConfig> Notifications;
};

// JSON names "days", "notifications".
TimeAwayNotificationConfig ReadTimeAwayNotificationConfig(const nlohmann::json& json, const std::string& recordName);

}  // namespace Plumvale2::LocalNotification
