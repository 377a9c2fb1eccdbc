#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/package_log_tags.h"

namespace KorvixGames {

struct ILoggerActiveTag {
  bool IsLogActive = true;
  bool IsWarningLogActive = true;
  bool IsErrorLogActive = true;
  bool IsExceptionLogActive = true;
};

struct PackagesActiveTag : ILoggerActiveTag {
  PackageLogTags Tag = PackageLogTags::Ads;
};

struct GameActiveTag : ILoggerActiveTag {
  std::string Tag;
};

// The "LoggerConfig" asset.
struct LoggerConfig {
  std::vector<PackagesActiveTag> PackagesActiveTags;
  std::vector<GameActiveTag> GameActiveTags;
  bool LogOnProductionEnvironment = false;

  // What a newly made asset holds: twelve package tags, every switch on, production logging off.
  static LoggerConfig NewAsset();
  // Throws engine::JsonRecordError on a member of the wrong type or an unknown package tag.
  static LoggerConfig FromJson(const nlohmann::ordered_json& json, const std::string& assetName = "LoggerConfig");
  // Loads the asset at the resource path; nullopt (logged) when it is missing or malformed.
  static std::optional<LoggerConfig> Load(const std::string& resourcePath = "LoggerConfig");
};

}  // namespace KorvixGames
