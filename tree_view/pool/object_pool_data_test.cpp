// The shipped "ObjectPoolConfig" against the templates the game pools. The views that register
// these templates are built elsewhere; until they exist, kPooledTemplates below is the list they
// are to register, and the tree's configuration names its fruit and money texts from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "engine/application.h"
#include "engine/resources.h"
#include "tree_view/pool/object_pool_config.h"

namespace Plumvale2::Tools::ObjectPool {
namespace {

const std::set<std::string> kPooledTemplates = {
    "ProfitText",                                                            // floating money
    "AppleFruit", "OrangeFruit", "PlumFruit", "CherryFruit", "PeachFruit",  // the five fruits
    "ProductProfitText",                                                     // the fruit's "+1"
    "CurrencyAddedFeedback",                                                 // doubled offline gains
    "UpgradeButtonUI", "GrowTreeButtonUI",                                   // the upgrade panel's buttons
};

void CollectValues(const nlohmann::ordered_json& json, const std::set<std::string>& keys, std::set<std::string>& out) {
  if (json.is_object()) {
    for (const auto& [key, value] : json.items()) {
      if (keys.contains(key) && value.is_string() && !value.get<std::string>().empty()) out.insert(value.get<std::string>());
      CollectValues(value, keys, out);
    }
  } else if (json.is_array()) {
    for (const auto& value : json) CollectValues(value, keys, out);
  }
}

TEST(ObjectPoolData, TheShippedConfigPoolsExactlyTheGamesTemplates) {
  const ObjectPoolConfig config = ObjectPoolConfig::Load();
  std::set<std::string> pooled;
  for (const ObjectPoolEntry& entry : config.ObjectList) {
    EXPECT_TRUE(kPooledTemplates.contains(entry.Prefab)) << "unknown template '" << entry.Prefab << "'";
    EXPECT_GT(entry.PooledAmount, 0) << entry.Prefab;
    pooled.insert(entry.Prefab);
  }
  for (const std::string& name : kPooledTemplates) EXPECT_TRUE(pooled.contains(name)) << "'" << name << "' is not pooled";
  EXPECT_TRUE(config.IsElasticPool);
}

// Every fruit and money text the tree's configuration asks the pool for is in the pool.
TEST(ObjectPoolData, TheTreesPooledTemplatesAreConfigured) {
  const ObjectPoolConfig config = ObjectPoolConfig::Load();
  std::set<std::string> pooled;
  for (const ObjectPoolEntry& entry : config.ObjectList) pooled.insert(entry.Prefab);
  std::set<std::string> asked;
  const auto root = engine::Application::DataPath() / "Configs" / "Tree";
  for (const auto& file : std::filesystem::recursive_directory_iterator(root)) {
    if (file.path().extension() != ".json") continue;
    const auto relative = std::filesystem::relative(file.path(), engine::Application::DataPath()).replace_extension();
    const auto json = engine::Resources::LoadJson(relative.generic_string());
    ASSERT_TRUE(json) << relative;
    CollectValues(*json, {"ProductPrefab", "ProfitFeedbackPrefab"}, asked);
  }
  ASSERT_FALSE(asked.empty());
  for (const std::string& name : asked) EXPECT_TRUE(pooled.contains(name)) << "'" << name << "' is asked for, not pooled";
}

}  // namespace
}  // namespace Plumvale2::Tools::ObjectPool
