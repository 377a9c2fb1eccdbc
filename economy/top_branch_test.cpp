/*
 * Checks what a touch on a tree top pays and where a tier finds its top's position. Both tests
 * attach a fake view to a real game object, so the harness has to exist before the view is
 * created. Touches then travel through the callback that BindVisualTop installed, as they would in
 * play.
 */
#include "economy/top_branch.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/economy_test_world.h"
#include "economy/fake_branch_view.h"
#include "economy/tree_tier.h"
#include "engine/game_object.h"
#include "engine/test_harness.h"

namespace Plumvale2::Tree {
namespace {

using plumtest::FakeBranchView;

TEST(TopBranchTest, ATouchPaysTheFixedOrMirroredProfitOnlyWhenAboveZero) {
  struct Case {
    std::string name;
    double baseProfit;
    bool mirror;
    std::optional<double> lastActiveBranchProfit;  // none: no lookup
    std::vector<double> paid;
  };
  const std::vector<Case> cases = {
      {"fixed", 5, false, 7, {5}},
      {"fixed at 0", 0, false, 7, {}},
      {"mirrored", 5, true, 7, {7}},
      {"mirrored, tier without an active branch", 5, true, 0, {}},
      {"mirrored without a lookup", 5, true, std::nullopt, {}},
  };
  engine::TestHarness harness;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TopBranchConfig config;
    config.BaseProfit = c.baseProfit;
    config.MirrorLastBranch = c.mirror;
    std::vector<int> askedTiers;
    TopBranch::LastActiveBranchProfit lookup;
    if (c.lastActiveBranchProfit) {
      // Records each tier asked about, so the test sees both that the lookup ran and which tier
      // index it got.
      lookup = [&askedTiers, profit = *c.lastActiveBranchProfit](int tier) {
        askedTiers.push_back(tier);
        return profit;
      };
    }
    // Tier 2 is an arbitrary index other than 0, so a top that passed a default index would be
    // caught.
    auto top = std::make_shared<TopBranch>(config, 2, lookup);
    std::vector<double> paid;
    top->OnProcessTopBranchAction.Add([&](double amount) { paid.push_back(amount); });
    int branchActions = 0;
    top->OnProcessBranchAction().Add([&](Branch&) { ++branchActions; });
    auto* view = engine::GameObject::Create("TreeTop")->AddComponent<FakeBranchView>();
    top->BindVisualTop(view);

    view->Touch();
    EXPECT_EQ(paid, c.paid);
    EXPECT_EQ(view->feedback, c.paid);
    EXPECT_EQ(branchActions, 0);
    // A fixed top must not consult the lookup even when it has one; a mirroring top asks exactly
    // once per touch.
    EXPECT_EQ(askedTiers, c.mirror && c.lastActiveBranchProfit ? std::vector<int>{2} : std::vector<int>{});
  }
}

TEST(TopBranchTest, TheGrowButtonSitsAtTheCurrentStagesTreeTop) {
  engine::TestHarness harness;
  std::vector<TierStage> stages;
  std::vector<std::shared_ptr<TopBranch>> tops;
  for (int i = 0; i < 2; ++i) {
    tops.push_back(std::make_shared<TopBranch>(TopBranchConfig{}, 0));
    stages.emplace_back("S" + std::to_string(i), std::vector<Trunk>{}, tops.back(), 0, 1, "Root");
  }
  // The row puts the tier at stage 1, so the position must come from tops[1].
  TreeTier tier(TierConfig{}, ::GameEconomy::TierDRM{"T", 1}, std::move(stages), true);
  EXPECT_EQ(tier.GetTopBranchPosition(), engine::Vector3::Zero());  // no view yet

  auto* view = engine::GameObject::Create("TreeTop")->AddComponent<FakeBranchView>();
  view->anchor = {4, 5, 6};
  tops[1]->BindVisualTop(view);
  EXPECT_EQ(tops[1]->GetTopPosition(), engine::Vector3(4, 5, 6));
  EXPECT_EQ(tier.GetTopBranchPosition(), engine::Vector3(4, 5, 6));
  // Stage 0's top never got a view, so the position falls back to zero.
  tier.CurrentStage = 0;
  EXPECT_EQ(tier.GetTopBranchPosition(), engine::Vector3::Zero());
}

}  // namespace
}  // namespace Plumvale2::Tree
