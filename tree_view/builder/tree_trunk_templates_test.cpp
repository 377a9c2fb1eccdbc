/*
 * Checks the registered trunk templates against the JSON the tree is built from and against known
 * picture points. CollectTemplates walks each JSON file under Configs/Tree and gathers template
 * names, which the first test looks up in engine::Templates; the second instantiates the trunks
 * named in TreeConfig.json and compares branch counts with places. The last two build single
 * pieces and check their geometry and their scale over time. Each test must call Register() before
 * it instantiates, and the fixture's harness moves engine time on.
 */
#include "tree_view/builder/tree_trunk_templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "build_info.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/test_harness.h"
#include "hud/branch_status/branch_status_templates.h"
#include "tree_view/builder/visual_trunk.h"
#include "tree_view/views/tree_view_templates.h"

namespace Plumvale2::Tree {
namespace {

// Every string the tree's data gives under a key that names a template ("...Prefab"), with
// where it stands.
void CollectTemplates(const nlohmann::json& value, const std::string& where, std::map<std::string, std::string>& out) {
  if (value.is_object()) {
    for (const auto& [key, item] : value.items()) {
      std::string lower = key;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // The suffix is compared in lower case, so "TrunkPrefab" and "trunkprefab" both count, while
      // "Root" must match exactly. An empty prefab string falls through to the recursion, which
      // ignores what is neither object nor array. emplace keeps the first place seen for a name,
      // so a failure cites one place even when several use it.
      if (item.is_string() && lower.size() >= 6 && lower.ends_with("prefab") && !item.get<std::string>().empty())
        out.emplace(item.get<std::string>(), where + "." + key);
      else if (item.is_string() && key == "Root")
        out.emplace(item.get<std::string>(), where + "." + key);
      else
        CollectTemplates(item, where + "." + key, out);
    }
  } else if (value.is_array()) {
    // The index joins the path, so a failure can read "TreeConfig.json.Tiers[0].Stages[1]...".
    for (std::size_t i = 0; i < value.size(); ++i) CollectTemplates(value[i], where + "[" + std::to_string(i) + "]", out);
  }
}

// A missing or malformed file makes parse throw, which fails the test that asked for it.
nlohmann::json Load(const std::filesystem::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

class TrunkTemplatesTest : public ::testing::Test {
 protected:
  engine::TestHarness harness;
};

TEST_F(TrunkTemplatesTest, EveryTemplateTheTreesDataNamesIsRegistered) {
  TrunkTemplates::Register();
  TreeViewTemplates::Register();
  GameEconomy::UI::BranchStatusTemplates::Register();
  std::map<std::string, std::string> named;
  const std::filesystem::path folder = std::filesystem::path(engine::build_info::kDataDir) / "Configs" / "Tree";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.path().extension() == ".json")
      CollectTemplates(Load(entry.path()), std::filesystem::relative(entry.path(), folder).string(), named);
  // The map holds distinct names. Without this floor, a folder that yields no names would let the
  // loop below pass with nothing checked.
  ASSERT_GT(named.size(), 10u) << "the walk found the tree's templates";
  for (const auto& [name, where] : named) EXPECT_TRUE(engine::Templates::IsRegistered(name)) << name << " at " << where;
  // The walk sees what the builder needs: roots, trunks, branches, the top and the status bar.
  for (const char* wanted : {"Tier1_Root", "Tier1_Stage1_Trunk", "Tier1_Stage1_Branch", "TreeTop", "BranchStatusBar"})
    EXPECT_TRUE(named.count(wanted)) << wanted;
}

TEST_F(TrunkTemplatesTest, EveryTrunkOfTheDataHasAPlaceForEachOfItsBranches) {
  TrunkTemplates::Register();
  const auto config = Load(std::filesystem::path(engine::build_info::kDataDir) / "Configs" / "Tree" / "TreeConfig.json");
  int trunks = 0;
  for (const auto& tier : config.at("Tiers"))
    for (const auto& stage : tier.at("Stages"))
      for (const auto& trunk : stage.at("TrunkConfigs")) {
        const std::string name = trunk.at("TrunkPrefab");
        engine::GameObject* piece = engine::Templates::Instantiate(name);
        ASSERT_NE(piece, nullptr) << name;
        const auto* visual = piece->GetComponent<VisualTrunk>();
        ASSERT_NE(visual, nullptr) << name;
        // VisualTree gives branch i the place i and leaves out a branch past the last place, so a
        // trunk with four branches needs at least four places; spare ones are allowed.
        EXPECT_LE(trunk.at("MotherBranches").size(), visual->branchsPositions.size())
            << stage.at("Name").get<std::string>() << ": " << name;
        engine::Object::Destroy(piece);
        ++trunks;
      }
  // Fails when the loops visited no trunk, which would otherwise count as a pass.
  EXPECT_GT(trunks, 0);
}

TEST_F(TrunkTemplatesTest, TrunkPiecesTakeTheirPicturesPlacesAndJoint) {
  TrunkTemplates::Register();
  // data/Sprites/README.md: Tier1_Stage2_Trunk, sockets (81.4,380) (158.6,250) (81.4,120) and the
  // joint (120,8) on a 240 x 480 picture standing on its bottom centre, 100 picture units a unit.
  engine::GameObject* piece = engine::Templates::Instantiate("Tier1_Stage2_Trunk");
  ASSERT_NE(piece, nullptr);
  const auto* trunk = piece->GetComponent<VisualTrunk>();
  ASSERT_EQ(trunk->branchsPositions.size(), 3u);
  // Picture y runs down from the top and x is taken from the middle at 120: (81.4 - 120) / 100 =
  // -0.386 and (480 - 380) / 100 = 1.0. The joint below follows the same way, (480 - 8) / 100 =
  // 4.72.
  const engine::Vector3 expected[] = {{-0.386f, 1.0f, 0}, {0.386f, 2.3f, 0}, {-0.386f, 3.6f, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(trunk->branchsPositions[i].x, expected[i].x, 1e-3f) << i;
    EXPECT_NEAR(trunk->branchsPositions[i].y, expected[i].y, 1e-3f) << i;
  }
  EXPECT_NEAR(trunk->ConnectionPoint().y, 4.72f, 1e-3f);
  EXPECT_NEAR(trunk->ConnectionPoint().x, 0, 1e-3f);
  engine::GameObject* root = engine::Templates::Instantiate("Tier2_Root");
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->GetComponent<VisualTrunk>()->branchsPositions.empty());
  EXPECT_NEAR(root->GetComponent<VisualTrunk>()->ConnectionPoint().y, 3.06f, 1e-3f);
}

TEST_F(TrunkTemplatesTest, APieceGrowsInFromNothingInFourTenthsOfASecond) {
  TrunkTemplates::Register();
  engine::GameObject* piece = engine::Templates::Instantiate("Tier1_Stage1_Trunk");
  auto* trunk = piece->GetComponent<VisualTrunk>();
  engine::GameObject* art = piece->GetChild(0);
  ASSERT_EQ(art->Name(), "Art");
  trunk->PlayInAnimation();
  harness.Step();
  EXPECT_LT(art->GetTransform().LocalScale().y, 0.2f);
  // The extra tenth carries the clock past the end, so the scale is compared at its final value
  // and not on its way there.
  harness.StepSeconds(TrunkTemplates::kInDuration + 0.1);
  EXPECT_NEAR(art->GetTransform().LocalScale().x, 1, 1e-4f);
  EXPECT_NEAR(art->GetTransform().LocalScale().y, 1, 1e-4f);
  trunk->PlayIdleAnimation();
  harness.StepSeconds(2);
  EXPECT_NEAR(art->GetTransform().LocalScale().y, 1, 1e-4f) << "the idle piece stands still";
  EXPECT_NEAR(art->GetTransform().LocalRotation(), 0, 1e-4f);
}

}  // namespace
}  // namespace Plumvale2::Tree
