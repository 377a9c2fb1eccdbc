#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace Plumvale2::Tree {

// One kind of fruit. Every kind is an asset of its own under "Configs/Tree/FruitsConfigs" (its
// name is the file name); branches refer to it by that name.
struct BranchProductConfig {
  std::string Name;
  // The fruit's credit id in the wallet.
  std::string ProductId;
  int ProductMultiplier = 1;  // carried in the asset; the economy does not read it
  // Seconds of one fruit cycle.
  float BaseTime = 0;
  int TimeModifier = 0;  // carried in the asset; the economy does not read it
  // Seconds a dropped fruit's view stays before it collects itself.
  float AutoCollectTime = 0;
  std::string ProductPrefab;  // fruit view template
  std::string icon;           // pictures shown by the branch status view
  std::string iconBW;

  // Member by member, then checked: a non-empty ProductId and a BaseTime above 0. Errors throw
  // engine::JsonRecordError naming `recordName` and the member.
  static BranchProductConfig FromJson(const nlohmann::ordered_json& json, std::string name, const std::string& recordName);
};

}  // namespace Plumvale2::Tree
