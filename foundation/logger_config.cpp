/*
 * Builds the logger configuration, either as a fresh default or from a JSON asset. Load fetches
 * the JSON and passes it to FromJson, which reads both tag lists and the production flag. Reading
 * errors travel as exceptions up to Load, which logs them and returns nullopt.
 */
#include "foundation/logger_config.h"

#include "engine/json_fields.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace KorvixGames {
namespace {

// Shared by both kinds of tag entry. A switch absent from the JSON keeps its default of on.
template <typename Json>
void ReadSwitches(const engine::JsonFields<Json>& fields, ILoggerActiveTag& tag) {
  fields.Read("IsLogActive", tag.IsLogActive);
  fields.Read("IsWarningLogActive", tag.IsWarningLogActive);
  fields.Read("IsErrorLogActive", tag.IsErrorLogActive);
  fields.Read("IsExceptionLogActive", tag.IsExceptionLogActive);
}

}  // namespace

LoggerConfig LoggerConfig::NewAsset() {
  LoggerConfig config;
  // Storage and SavedState are left out. Messages under them are still accepted when production
  // logging is on, because a tag without an entry has no switch to stop it.
  for (auto tag : {PackageLogTags::Ads, PackageLogTags::Analytics, PackageLogTags::Audio, PackageLogTags::Database,
                   PackageLogTags::Facebook, PackageLogTags::Firebase, PackageLogTags::Localization,
                   PackageLogTags::Webview, PackageLogTags::IAP, PackageLogTags::KXCredits,
                   PackageLogTags::RemoteConfig, PackageLogTags::DLC}) {
    PackagesActiveTag entry;
    entry.Tag = tag;
    config.PackagesActiveTags.push_back(entry);
  }
  return config;
}

LoggerConfig LoggerConfig::FromJson(const nlohmann::ordered_json& json, const std::string& assetName) {
  engine::JsonFields fields(json, assetName);
  LoggerConfig config;
  fields.ReadArray("PackagesActiveTags", config.PackagesActiveTags,
                   [](const nlohmann::ordered_json& element, const std::string& name) {
                     engine::JsonFields tagFields(element, name);
                     PackagesActiveTag tag;
                     ReadSwitches(tagFields, tag);
                     std::string tagName;
                     tagFields.Read("Tag", tagName);
                     auto parsed = PackageLogTagFromName(tagName);
                     // Fail leaves by an exception, so parsed holds a value on the next line.
                     if (!parsed) tagFields.Fail("Tag", "unknown package tag \"" + tagName + "\"");
                     tag.Tag = *parsed;
                     return tag;
                   });
  fields.ReadArray("GameActiveTags", config.GameActiveTags,
                   [](const nlohmann::ordered_json& element, const std::string& name) {
                     engine::JsonFields tagFields(element, name);
                     GameActiveTag tag;
                     ReadSwitches(tagFields, tag);
                     // Game tags are free text and not checked against a list. Duplicates pass
                     // here too and are rejected only when a Logger is built from the
                     // configuration.
                     tagFields.Read("Tag", tag.Tag);
                     return tag;
                   });
  fields.Read("LogOnProductionEnvironment", config.LogOnProductionEnvironment);
  return config;
}

std::optional<LoggerConfig> LoggerConfig::Load(const std::string& resourcePath) {
  auto json = engine::Resources::LoadJson(resourcePath);
  if (!json) {
    engine::Log::Error("Could not find the logger configuration \"" + resourcePath + "\"");
    return std::nullopt;
  }
  // A malformed asset ends like a missing one for the caller; only the logged text tells them
  // apart.
  try {
    return FromJson(*json, resourcePath);
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
    return std::nullopt;
  }
}

}  // namespace KorvixGames
