#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "overseers/overseer_config.h"

namespace Plumvale2::OverseerService {

// Reads the overseer records and their level tables from the resources and checks them. A record
// names its table by resource path in "ProgressionConfig"; overseers naming the same path share
// one table. Every fault throws engine::JsonRecordError naming the asset and the member.
class OverseerConfigLoader {
 public:
  static constexpr const char* kConfigFolder = "Configs/Overseers/OverseerConfigs";

  // A table by resource path; nullopt when there is none.
  using TableSource = std::function<std::optional<nlohmann::ordered_json>(const std::string& path)>;

  // Every record of kConfigFolder, in file-name order, tables from the resources. Records marked
  // Ignore are left out before anything else of theirs is read. Not yet checked: see Validate.
  static std::vector<OverseerConfig> LoadFromResources();
  // The same over records already read, as (asset name, record).
  static std::vector<OverseerConfig> Load(const std::vector<std::pair<std::string, nlohmann::ordered_json>>& records,
                                          const TableSource& tables);

  static OverseerLevelUp::OverseersProgressionConfig ReadProgression(const nlohmann::ordered_json& json,
                                                                     const std::string& assetName);

  // Checks configurations that the game will use (none marked Ignore): ids present and unique,
  // a known rarity, MaxLevel at least 1, a table with one row per level from 1 to MaxLevel (row
  // i holding Level i + 1), at most OverseersProgressionConfig::kMaxRank rank-up rows below
  // MaxLevel, and no negative or nameless cost.
  static void Validate(const std::vector<OverseerConfig>& configs);
  static void ValidateTable(const OverseerLevelUp::OverseersProgressionConfig& table);
};

}  // namespace Plumvale2::OverseerService
