#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace Plumvale2::LocalNotification {

// One configured notification: its id and the localization keys of its title and text.
struct NotificationConfig {
  std::string Id;
  std::string TitleKey;
  std::string DescriptionKey;
};

// JSON names "id", "title", "description"; a missing member stays empty, a wrong type throws
// engine::JsonRecordError.
void from_json(const nlohmann::json& json, NotificationConfig& config);
// The same, naming the record `recordName` in errors.
NotificationConfig ReadNotificationConfig(const nlohmann::json& json, const std::string& recordName);

}  // namespace Plumvale2::LocalNotification
