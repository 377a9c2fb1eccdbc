/*
 * Turns one JSON object into a notification record; from_json delegates to ReadNotificationConfig
 * with a fixed record name, so both ways in share a single field mapping.
 */
#include "services/notifications/notification_config.h"

#include "engine/json_fields.h"

namespace Plumvale2::LocalNotification {

NotificationConfig ReadNotificationConfig(const nlohmann::json& json, const std::string& recordName) {
  NotificationConfig config;
  const engine::JsonFields fields(json, recordName);
  fields.Read("id", config.Id);
  fields.Read("title", config.TitleKey);
  fields.Read("description", config.DescriptionKey);
  return config;
}

void from_json(const nlohmann::json& json, NotificationConfig& config) {
  config = ReadNotificationConfig(json, "NotificationConfig");
}

}  // namespace Plumvale2::LocalNotification
