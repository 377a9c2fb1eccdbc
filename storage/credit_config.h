#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace KorvixGames {

// The starting balance of one credit on a new installation.
struct CreditConfigEntry {
  std::string Name;
  double Value = 0;
};

// The wallet's configuration asset "CreditConfig".
struct CreditConfig {
  // Seconds between a change and the save it schedules.
  float CreditsPersistenceSyncInterval = 0;
  std::vector<CreditConfigEntry> credits;

  // Member by member; a missing member keeps its default, a wrong type throws
  // engine::JsonRecordError naming `recordName`.
  static CreditConfig FromJson(const nlohmann::ordered_json& json, const std::string& recordName);
};

}  // namespace KorvixGames
