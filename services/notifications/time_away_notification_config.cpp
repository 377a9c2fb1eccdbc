/*
 * Reads one reminder record: a day count and a list whose elements go through
 * ReadNotificationConfig, with errors named after the caller's record name.
 */
#include "services/notifications/time_away_notification_config.h"

#include "engine/json_fields.h"

namespace Plumvale2::LocalNotification {

TimeAwayNotificationConfig ReadTimeAwayNotificationConfig(const nlohmann::json& json, const std::string& recordName) {
  TimeAwayNotificationConfig config;
  const engine::JsonFields fields(json, recordName);
  fields.Read("days", config.Days);
  fields.ReadArray("notifications", config.Notifications, &ReadNotificationConfig);
  return config;
}

}  // namespace Plumvale2::LocalNotification
