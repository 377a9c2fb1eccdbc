// Every template the game's data names is registered, and each builds.
#include "tree_view/views/tree_view_templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/test_harness.h"
#include "foundation/game_services.h"
#include "hud/branch_status/branch_status_templates.h"
#include "overseers/fake_overseer_service.h"
#include "storage/test_environment.h"
#include "tree_view/pool/object_pool.h"
#include "tree_view/pool/object_pool_config.h"

namespace Plumvale2::Tree {
namespace {

// Members of data/Configs that name templates, and who registers them when the views do not.
const std::set<std::string> kTemplateMembers = {"BranchPrefab",   "TreeTopPrefab", "ProfitFeedbackPrefab",
                                                "ProfitFeedBackPrefab", "StatusBarPrefab", "ProductPrefab",
                                                "AllocatedImagePrefab", "CardImagePrefab", "TrunkPrefab", "Root"};
// Only the keys are consulted, to leave these members' values out of the check; the texts beside
// them are notes saying who registers the templates.
const std::map<std::string, std::string> kLeftToOthers = {
    {"Root", "the tree view builder (Tier{n}_Root)"},
    {"TrunkPrefab", "the tree view builder (Tier{n}_Stage{m}_Trunk)"},
    {"CardImagePrefab", "the overseer collection screen"},
};

// Walks the JSON to its full depth and maps each template name to the place it was found. Since
// emplace keeps an existing entry, a name used in several places is reported with the first one
// only.
void Collect(const nlohmann::ordered_json& json, const std::string& where, std::map<std::string, std::string>& out) {
  if (json.is_object()) {
    for (const auto& [key, value] : json.items()) {
      if (kTemplateMembers.contains(key) && !kLeftToOthers.contains(key) && value.is_string() &&
          !value.get<std::string>().empty())
        out.emplace(value.get<std::string>(), where + " " + key);
      Collect(value, where, out);
    }
  } else if (json.is_array()) {
    for (const auto& value : json) Collect(value, where, out);
  }
}

class TreeViewTemplatesTest : public ::testing::Test {
 protected:
  TreeViewTemplatesTest() {
    TreeViewTemplates::Register();
    GameEconomy::UI::BranchStatusTemplates::Register();
    // The branches' overseer sparkles follow the allocation.
    ServiceLocator::GameServices::RegisterService<OverseerService::IOverseerService>(
        std::make_shared<plumtest::FakeOverseerService>());
  }
  // Declared in this order, the environment is built before the harness and outlives it, and both
  // exist before the constructor body registers anything.
  plumtest::TestEnvironment env;
  engine::TestHarness harness;
};

TEST_F(TreeViewTemplatesTest, EveryTemplateTheDataNamesIsRegistered) {
  std::map<std::string, std::string> named;
  const auto root = engine::Application::DataPath() / "Configs";
  for (const auto& file : std::filesystem::recursive_directory_iterator(root)) {
    if (file.path().extension() != ".json") continue;
    // A file at Configs/A/B.json under the data path becomes "Configs/A/B", the form passed to
    // LoadJson: relative, without extension, with forward slashes on every platform.
    const auto relative = std::filesystem::relative(file.path(), engine::Application::DataPath()).replace_extension();
    const auto json = engine::Resources::LoadJson(relative.generic_string());
    ASSERT_TRUE(json) << relative;
    Collect(*json, relative.generic_string(), named);
  }
  // Guards against a hollow pass: if the walk found few or no names, the loop below would have
  // little or nothing to check.
  ASSERT_GT(named.size(), 20u);
  for (const auto& [name, where] : named)
    EXPECT_TRUE(engine::Templates::IsRegistered(name)) << "'" << name << "' (" << where << ") is not registered";
}

TEST_F(TreeViewTemplatesTest, EveryTemplateBuildsWithoutAnError) {
  engine::LogCapture log;
  auto names = TreeViewTemplates::Names();
  names.push_back(GameEconomy::UI::BranchStatusTemplates::kBranchStatusBar);
  // The 9 is three tiers times three stages and the last 1 is the status bar pushed above. Adding
  // or dropping a template in Names() fails here until the sum is changed to match.
  EXPECT_EQ(names.size(), 9u + 6u + 5u + 12u + 1u);
  for (const std::string& name : names) {
    engine::GameObject* made = engine::Templates::Instantiate(name);
    EXPECT_NE(made, nullptr) << name;
  }
  // One frame passes before the log is read, so errors from the new objects' first frame count as
  // well as those from building them.
  harness.Step();
  for (const auto& entry : log.Entries()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
}

// The shipped pool holds every template the views take from it.
TEST_F(TreeViewTemplatesTest, ThePoolHoldsWhatTheViewsAskFor) {
  using Tools::ObjectPool::ObjectPool;
  ObjectPool::UseConfigForTests(Tools::ObjectPool::ObjectPoolConfig::Load());
  engine::GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
  harness.Step();
  // Listed by hand, so a further text or fruit taken from the pool is covered only once its name
  // is added.
  const std::vector<std::string> asked = {TreeViewTemplates::kProfitText, TreeViewTemplates::kProductProfitText,
                                          TreeViewTemplates::kCurrencyAddedFeedback, "AppleFruit", "OrangeFruit",
                                          "PlumFruit", "CherryFruit", "PeachFruit"};
  EXPECT_TRUE(ObjectPool::CheckConfigured(asked, "TreeViewTemplatesTest").empty());
}

}  // namespace
}  // namespace Plumvale2::Tree
