/*
 * Reads the full set of reminders from one JSON object, passing its nested records to their own
 * readers with names that say where they sit.
 */
#include "services/notifications/remote_notification_config.h"

#include <string>

#include "engine/json_fields.h"

namespace Plumvale2::LocalNotification {

void from_json(const nlohmann::json& json, RemoteNotificationConfig& config) {
  static const std::string kName = "RemoteNotificationConfig";
  const engine::JsonFields fields(json, kName);
  RemoteNotificationConfig read;
  if (fields.Has("gacha_notification"))
    read.GachaNotification = ReadNotificationConfig(fields.At("gacha_notification"), kName + ".gacha_notification");
  if (fields.Has("manager_notification"))
    read.ManagerNotification =
        ReadNotificationConfig(fields.At("manager_notification"), kName + ".manager_notification");
  fields.ReadArray("days_away_notification", read.TimeAwayConfigs, &ReadTimeAwayNotificationConfig);
  // Assigned after the reads have succeeded, so a mistyped member that throws leaves the caller's
  // config untouched.
  config = std::move(read);
}

}  // namespace Plumvale2::LocalNotification
