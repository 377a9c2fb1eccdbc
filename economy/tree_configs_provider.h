#pragma once

#include <memory>
#include <vector>

#include "economy/branch_product_config.h"
#include "economy/tree_config.h"

namespace Plumvale2::Tree {

// Loads the tree's configuration from the resources. Files are read on every call.
class TreeConfigsProvider {
 public:
  static constexpr const char* kTreeConfigPath = "Configs/Tree/TreeConfig";
  static constexpr const char* kFruitsConfigsPath = "Configs/Tree/FruitsConfigs";

  // "Configs/Tree/TreeConfig" resolved against the fruit set. std::runtime_error when the asset
  // is missing or unreadable; engine::JsonRecordError for a wrong value (see TreeConfig).
  TreeConfig GetTreeConfig() const;

  // Every fruit kind of "Configs/Tree/FruitsConfigs", in file-name order, each checked, with
  // ProductIds unique (engine::JsonRecordError otherwise).
  static std::vector<std::shared_ptr<const BranchProductConfig>> GetFruitsConfigs();
};

}  // namespace Plumvale2::Tree
