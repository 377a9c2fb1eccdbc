/*
 * Tests the tree configuration in two ways. The fixture writes small assets into a folder of its
 * own and checks loading and the exact error texts. The shipped-asset tests load the real tree,
 * buy its branches one by one through GrowthWalk, and compare prices with the wallet's starting
 * money and the milestone tables. GrowthWalk alternates between NextBranch, which picks the
 * purchase, and Grow, which records it and advances the stage or tier; ActiveBranches then shows
 * what the purchase left in play.
 */
#include "economy/tree_configs_provider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/milestones_config.h"
#include "economy/upgrades_utils.h"
#include "engine/application.h"
#include "storage/resources_credits_config_provider.h"
#include "storage/test_environment.h"

namespace Plumvale2::Tree {
namespace {

using Utils::UpgradesUtils;

// Gives the text of the std::exception that load throws, or an empty string when it throws none,
// so a load that unexpectedly succeeds fails the text comparison.
std::string MessageOf(const std::function<void()>& load) {
  try {
    load();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

// A data folder of the test's own.
class TreeConfigsProviderTest : public testing::Test {
 protected:
  // The application state is reached through static calls, so it is reset on both sides of a test
  // to keep this data path from reaching the next one.
  void SetUp() override {
    engine::Application::ResetForTests();
    engine::Application::SetDataPath(dir);
  }
  void TearDown() override { engine::Application::ResetForTests(); }
  void Write(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories((dir / relative).parent_path());
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the next load reads it.
    std::ofstream(dir / relative) << text;
  }

  plumtest::TestEnvironment env;
  // Initialised from env, so it must stay declared after it: members are built in declaration
  // order.
  std::filesystem::path dir = env.Folder();
};

TEST_F(TreeConfigsProviderTest, MissingAssetsAndSharedFruitIds) {
  // Nothing has been written yet, so both loads meet a missing asset.
  EXPECT_EQ(MessageOf([] { TreeConfigsProvider().GetTreeConfig(); }),
            "Could not load the tree configuration \"Configs/Tree/TreeConfig\": the asset is missing or malformed.");
  EXPECT_EQ(MessageOf([] { MilestonesConfig::Load(MilestonesConfig::kBranchMilestonesPath); }),
            "Could not load the milestones configuration \"Configs/BranchMilestonesConfig\": the asset is missing or "
            "malformed.");

  Write("Configs/Tree/TreeConfig.json", R"({
    "MoneyCollectorConfig": {"Name": "Hand", "BaseCollectValue": 5, "BaseCost": 20, "UpgradeCoefficient": 1.1},
    "BranchConfigs": [{"Name": "B1", "BaseCost": 5, "UpgradeCoefficient": 1.07, "TimeRate": 1, "ProductConfig": "Apple"}],
    "Tiers": [{"Name": "T1", "MaxStagesAmount": 1, "Stages": [
      {"Name": "S1", "TrunkConfigs": [{"MotherBranches": [{"BranchConfig": "B1"}]}]}]}]
  })");
  Write("Configs/Tree/FruitsConfigs/Apple.json", R"({"ProductId": "Fruit_Apple", "BaseTime": 20})");
  const TreeConfig config = TreeConfigsProvider().GetTreeConfig();
  ASSERT_EQ(config.BranchConfigs.size(), 1u);
  EXPECT_EQ(config.BranchConfigs[0]->ProductConfig->BaseTime, 20);

  // Crab follows Apple in file-name order, so Apple holds the id first and Crab is the file
  // reported.
  Write("Configs/Tree/FruitsConfigs/Crab.json", R"({"ProductId": "Fruit_Apple", "BaseTime": 30})");
  EXPECT_EQ(MessageOf([] { TreeConfigsProvider().GetTreeConfig(); }),
            "Configs/Tree/FruitsConfigs/Crab.ProductId: \"Fruit_Apple\" is also the ProductId of "
            "Configs/Tree/FruitsConfigs/Apple");
}

// The economy's growth rules over the configuration alone: a grow buys the first inactive branch
// scanning every tier from its current stage on, then raises the current stage's level; past
// MaxLevel the tier moves to its next stage, or after its last stage the tree to its next tier.
class GrowthWalk {
 public:
  // A producing branch with the three levels the growth test compares: its trunk's, its slot's and
  // the one its stage has reached.
  struct InPlay {
    const BranchConfig* branch;
    int trunkLevel, branchLevel, stageLevel;
  };
  // A null branch means that nothing is left to buy; tier and stage are then -1.
  struct Found {
    const BranchConfig* branch = nullptr;
    int tier = -1, stage = -1;
  };

  // Every tier starts at stage 0, and every stage has its own level counter starting at 0.
  explicit GrowthWalk(const TreeConfig& tree) : tree_(tree), stage_(tree.Tiers.size(), 0) {
    for (const auto& tier : tree.Tiers) level_.emplace_back(tier.Stages.size(), 0);
  }

  Found NextBranch() const {
    for (int t = 0; t < static_cast<int>(tree_.Tiers.size()); ++t) {
      const auto& tier = tree_.Tiers[t];
      // Stages before the current one are not searched, so a branch left unbought there is found
      // only if it stands again in a later stage or tier.
      for (int s = stage_[t]; s < tier.MaxStagesAmount; ++s)
        for (const auto& trunk : tier.Stages[s].TrunkConfigs)
          for (const auto& slot : trunk.MotherBranches)
            if (slot.BranchConfig && !bought_.contains(slot.BranchConfig->Name)) return {slot.BranchConfig.get(), t, s};
    }
    return {};
  }

  // The level is counted on the current tier and stage, wherever the branch itself stands. The
  // caller checks beforehand that NextBranch found it in that same place.
  void Grow(const BranchConfig& branch) {
    bought_.insert(branch.Name);
    const auto& tier = tree_.Tiers[tier_];
    int& level = level_[tier_][stage_[tier_]];
    // With a MaxLevel of 2 the first two grows stay in the stage; the third makes the level 3 and
    // moves on.
    if (++level <= tier.Stages[stage_[tier_]].MaxLevel) return;
    if (stage_[tier_] + 1 == tier.MaxStagesAmount) {
      // In the last stage of the last tier neither index moves, so the walk stays there.
      if (tier_ + 1 < static_cast<int>(tree_.Tiers.size())) ++tier_;
    } else {
      ++stage_[tier_];
    }
  }

  // The branches that produce: in each active tier's current stage, each trunk's branches up to
  // its first inactive one.
  std::vector<InPlay> ActiveBranches() const {
    std::vector<InPlay> active;
    for (int t = 0; t <= tier_; ++t) {
      const int s = stage_[t];
      for (const auto& trunk : tree_.Tiers[t].Stages[s].TrunkConfigs)
        for (const auto& slot : trunk.MotherBranches) {
          if (!slot.BranchConfig) continue;  // skipped by the loader
          // Ends this trunk only; the next trunk is still examined.
          if (!bought_.contains(slot.BranchConfig->Name)) break;
          active.push_back({slot.BranchConfig.get(), trunk.TrunkLevel, slot.BranchLevel, level_[t][s]});
        }
    }
    return active;
  }

  int CurrentTier() const { return tier_; }
  int CurrentStage(int tier) const { return stage_[tier]; }
  std::size_t Bought() const { return bought_.size(); }

 private:
  // Held by reference, so the configuration must outlive the walk.
  const TreeConfig& tree_;
  int tier_ = 0;
  std::vector<int> stage_;
  std::vector<std::vector<int>> level_;
  // Keyed by name, so a branch that stands in several stages is bought once.
  std::set<std::string> bought_;
};

TEST(ShippedTreeConfigTest, LoadsAndGrowsThroughEveryBranch) {
  const TreeConfig tree = TreeConfigsProvider().GetTreeConfig();
  ASSERT_GE(tree.Tiers.size(), 3u);
  std::set<std::string> used;
  for (const auto& tier : tree.Tiers) {
    EXPECT_GE(tier.MaxStagesAmount, 3) << tier.Name;
    for (int s = 0; s < tier.MaxStagesAmount; ++s)
      for (const auto& trunk : tier.Stages[s].TrunkConfigs)
        for (const auto& slot : trunk.MotherBranches) {
          // A fatal check, as the next line dereferences the pointer.
          ASSERT_NE(slot.BranchConfig, nullptr) << tier.Stages[s].Name << ": no empty slots in the shipped tree";
          used.insert(slot.BranchConfig->Name);
        }
  }
  EXPECT_EQ(used.size(), tree.BranchConfigs.size()) << "every branch config stands in the tree";

  GrowthWalk walk(tree);
  double previousCost = 0;
  // Ends because Grow records the branch's name, and NextBranch passes over recorded names.
  for (auto next = walk.NextBranch(); next.branch; next = walk.NextBranch()) {
    SCOPED_TRACE(next.branch->Name);
    // The branch to buy is where the player is, so buying it puts it in play at once.
    ASSERT_EQ(next.tier, walk.CurrentTier());
    ASSERT_EQ(next.stage, walk.CurrentStage(next.tier));
    // Each grow costs more than the last.
    const double cost = UpgradesUtils::GetUpgradeCost(next.branch->UpgradeCoefficient, 0, next.branch->BaseCost);
    // At level 0 the power is 1, so BaseCost itself is compared; the first one must be above 0.
    EXPECT_GT(cost, previousCost);
    previousCost = cost;
    walk.Grow(*next.branch);
    // Nothing bought drops out of play (a grown stage keeps the earlier stage's branches), and
    // each branch in play has its view shown on its trunk.
    const auto active = walk.ActiveBranches();
    // ActiveBranches lists slots, not distinct names, so a branch in play twice would also break
    // this equality.
    EXPECT_EQ(active.size(), walk.Bought()) << "a bought branch is out of play";
    for (const auto& branch : active) {
      EXPECT_LE(branch.branchLevel, branch.stageLevel) << branch.branch->Name << " has no view yet";
      EXPECT_LE(branch.trunkLevel, branch.branchLevel) << branch.branch->Name << " stands below its trunk";
    }
    ASSERT_LE(walk.Bought(), used.size());
  }
  EXPECT_EQ(walk.Bought(), used.size()) << "some branch is never reached by growing";
  EXPECT_EQ(walk.CurrentTier(), static_cast<int>(tree.Tiers.size()) - 1);
}

TEST(ShippedTreeConfigTest, FitsTheWalletAndTheMilestones) {
  const TreeConfig tree = TreeConfigsProvider().GetTreeConfig();
  KorvixGames::ResourcesCreditsConfigProvider creditsProvider;
  // Stays -1 when the wallet has no "SC" entry, which makes the affordability check below fail for
  // any price of 0 or more.
  double startingMoney = -1;
  std::set<std::string> credits;
  for (const auto& entry : creditsProvider.GetCreditsConfig().credits) {
    credits.insert(entry.Name);
    if (entry.Name == "SC") startingMoney = entry.Value;
  }
  // The first grow is affordable at the first launch.
  const BranchConfig& first = *tree.Tiers[0].Stages[0].TrunkConfigs[0].MotherBranches[0].BranchConfig;
  EXPECT_LE(UpgradesUtils::GetUpgradeCost(first.UpgradeCoefficient, 0, first.BaseCost), startingMoney);
  for (const auto& branch : tree.BranchConfigs)
    EXPECT_TRUE(credits.contains(branch->ProductConfig->ProductId))
        << branch->Name << " grows " << branch->ProductConfig->ProductId << ", which the wallet does not hold";

  // The last threshold of each table is a sentinel: its level can never be paid.
  const auto sentinelOf = [](const char* path) { return MilestonesConfig::Load(path).MilestonesLevels.back(); };
  const int branchSentinel = sentinelOf(MilestonesConfig::kBranchMilestonesPath);
  // The price uses a single-precision power, which becomes infinite beyond about 3.4e38. For a
  // coefficient of 1.07 that happens from level 1312 on, so a sentinel has to be at least that
  // high.
  for (const auto& branch : tree.BranchConfigs)
    EXPECT_TRUE(std::isinf(UpgradesUtils::GetUpgradeCost(branch->UpgradeCoefficient, branchSentinel, branch->BaseCost)))
        << branch->Name;
  const auto& hand = tree.MoneyCollectorConfig;
  EXPECT_TRUE(std::isinf(UpgradesUtils::GetUpgradeCost(
      hand.UpgradeCoefficient, sentinelOf(MilestonesConfig::kMoneyCollectorMilestonesPath), hand.BaseCost)));
  EXPECT_FALSE(TreeConfigsProvider::GetFruitsConfigs().empty());
}

}  // namespace
}  // namespace Plumvale2::Tree
