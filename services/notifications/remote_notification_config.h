#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "services/notifications/notification_config.h"
#include "services/notifications/time_away_notification_config.h"

namespace Plumvale2::LocalNotification {

// The remote value "local-notification-configs": what the game reminds the player of.
struct RemoteNotificationConfig {
  NotificationConfig GachaNotification;
  NotificationConfig ManagerNotification;
  std::vector<TimeAwayNotificationConfig> TimeAwayConfigs;
};

// JSON names "gacha_notification", "manager_notification", "days_away_notification"; a missing
// member keeps its default, a wrong type throws engine::JsonRecordError naming the member.
void from_json(const nlohmann::json& json, RemoteNotificationConfig& config);

}  // namespace Plumvale2::LocalNotification
