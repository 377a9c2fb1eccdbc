/*
 * Keeps one parsed schema per asset name and checks remote texts against them. Init fills the
 * dictionary and has to run before Validate, because a key without a schema is skipped and an
 * empty dictionary therefore passes everything. The overload that takes the config only gathers
 * pairs; the pair overload does the checking and the logging.
 */
#include "services/remote_config_validator.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "services/remote_config_firebase.h"
#include "services/schema_required_fixer.h"
#include "services/text_assets.h"

namespace KorvixGames::Firebase {

RemoteConfigValidator::RemoteConfigValidator(std::shared_ptr<ILogger> logger) : logger_(std::move(logger)) {}

void RemoteConfigValidator::Init() {
  for (const auto& [name, text] : LoadTextAssets("RemoteConfigSchema")) {
    try {
      const auto fixed = SchemaRequiredFixer::FixRequiredElements(text);
      // A second Init replaces schemas of the same name but leaves the others in place.
      jsonSchemaDictionary_.insert_or_assign(name, JsonSchemaDraft3(JsonSchemaDraft3::Json::parse(fixed)));
    } catch (const std::exception& e) {
      throw std::runtime_error("RemoteConfigSchema/" + name + ": " + e.what());
    }
  }
}

bool RemoteConfigValidator::Validate(const RemoteConfigFirebase& remoteConfigSystem) const {
  std::vector<std::pair<std::string, std::string>> values;
  for (const auto& key : remoteConfigSystem.GetAllKeys()) {
    if (jsonSchemaDictionary_.count(key) != 0) values.emplace_back(key, remoteConfigSystem.GetStringValue(key));
  }
  return Validate(values);
}

bool RemoteConfigValidator::Validate(const std::vector<std::pair<std::string, std::string>>& values) const {
  std::string message;
  bool passed = true;
  for (const auto& [key, text] : values) {
    const auto schema = jsonSchemaDictionary_.find(key);
    if (schema == jsonSchemaDictionary_.end()) continue;
    std::vector<std::string> problems;
    try {
      // The schema describes an object that holds the key, so the text 300 of free-gacha-delay is
      // checked as {"free-gacha-delay": 300}.
      problems = schema->second.Validate(JsonSchemaDraft3::Json{{key, JsonSchemaDraft3::Json::parse(text)}});
    } catch (const nlohmann::json::parse_error& e) {
      // Text that is not JSON counts as this key's problem, so the keys after it are still
      // checked.
      problems.push_back(e.what());
    }
    if (problems.empty()) continue;
    passed = false;
    message += "Remote value [" + key + "] rejected:\n";
    for (const auto& problem : problems) message += problem + "\n";
  }
  if (!passed) logger_->LogWarning(PackageLogTags::RemoteConfig, "RemoteConfig Rejected with message:" + message);
  return passed;
}

}  // namespace KorvixGames::Firebase
