#include "economy/mother_tree.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/log_capture.h"

namespace Plumvale2::Tree {
namespace {

std::vector<TierStage> Stages(int count) {
  std::vector<TierStage> stages;
  for (int i = 0; i < count; ++i) stages.emplace_back("S" + std::to_string(i), std::vector<Trunk>{}, nullptr, 0, 2, "Root");
  return stages;
}

// Every query indexes the stages with CurrentStage and the tiers with CurrentTier, so a save made
// with a larger tree must not reach past the configuration of today.
TEST(MotherTreeTest, SavedIndicesOutsideTheConfigurationAreBroughtBack) {
  struct Case {
    int saved, expected;
    bool logged;
  };
  const std::vector<Case> cases = {{0, 0, false}, {2, 2, false}, {3, 2, true}, {9, 2, true}, {-1, 0, true}};
  for (const auto& c : cases) {
    engine::LogCapture log;
    TreeTier tier(TierConfig{}, ::GameEconomy::TierDRM{"T1", c.saved}, Stages(3), true);
    EXPECT_EQ(tier.CurrentStage, c.expected) << c.saved;
    EXPECT_EQ(tier.Id, "T1");

    std::vector<std::shared_ptr<TreeTier>> tiers;
    for (int i = 0; i < 3; ++i)
      tiers.push_back(std::make_shared<TreeTier>(TierConfig{}, ::GameEconomy::TierDRM{"T", 0}, Stages(1), i == 0));
    const MotherTree tree(::GameEconomy::TreeDRM{"TreeConfig", c.saved}, tiers);
    EXPECT_EQ(tree.CurrentTier, c.expected) << c.saved;
    EXPECT_EQ(tree.Id, "TreeConfig");
    EXPECT_EQ(log.Count(engine::LogType::Error), c.logged ? 2u : 0u) << c.saved;
  }
}

}  // namespace
}  // namespace Plumvale2::Tree
