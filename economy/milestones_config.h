#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Plumvale2::Tree {

// Upgrade levels at which a milestone is reached. The last entry is a sentinel that is never
// passed, so the milestone level stays below the table's length.
struct MilestonesConfig {
  static constexpr const char* kBranchMilestonesPath = "Configs/BranchMilestonesConfig";
  static constexpr const char* kMoneyCollectorMilestonesPath = "Configs/MoneyCollectorMilestonesConfig";

  std::string Name;
  std::vector<int> MilestonesLevels;  // ascending

  // Member by member, then checked: not empty, above 0 and strictly ascending. Errors throw
  // engine::JsonRecordError naming `recordName` and the member.
  static MilestonesConfig FromJson(const nlohmann::ordered_json& json, std::string name, const std::string& recordName);

  // The asset at a resource path; std::runtime_error when it is missing or unreadable.
  static MilestonesConfig Load(std::string_view path);
};

}  // namespace Plumvale2::Tree
