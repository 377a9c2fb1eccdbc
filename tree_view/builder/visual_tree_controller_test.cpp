/*
 * Plays stage transitions with both delays at one second and looks at the tree between the steps.
 * GrowThroughStage makes the economy raise the change, stepping the harness moves the coroutine
 * on, and the tests count objects by template name and finished reports. StartWithDelays must come
 * first in each.
 */
#include "tree_view/builder/visual_tree_controller.h"

#include <gtest/gtest.h>

#include "tree_view/builder/tree_builder_test_world.h"
#include "tree_view/builder/visual_tree.h"

namespace Plumvale2::Tree {
namespace {

using plumtest::TreeBuilderTestWorld;

class VisualTreeControllerTest : public ::testing::Test {
 protected:
  void StartWithDelays() {
    world.Start();
    world.controller->UpgradeTreeOnCameraDelay = 1;
    world.controller->FinishAfterUpgradeDelay = 1;
  }
  // Grows until the economy moves the current tier to another stage.
  void GrowThroughStage() {
    const int stage = world.Tier(0)->CurrentStage;
    // The limit of 20 ends the loop if the stage never changes, and the check after it then fails.
    for (int grows = 0; grows < 20 && world.Tier(0)->CurrentStage == stage; ++grows) ASSERT_TRUE(world.Grow());
    ASSERT_EQ(world.Tier(0)->CurrentStage, stage + 1);
  }
  TreeBuilderTestWorld world;
};

TEST_F(VisualTreeControllerTest, AStageTransitionRebuildsAfterTheCameraDelayAndReportsAfterTheFinishDelay) {
  StartWithDelays();
  GrowThroughStage();
  // Seen from the change, the rebuild is due at 1 s and the report at 2 s; the steps stop at 0.5,
  // 1.5 and 2.5 s, well clear of both.
  world.harness.StepSeconds(0.5);
  EXPECT_TRUE(world.controller->IsTransitionPending());
  EXPECT_GT(TreeBuilderTestWorld::CountPrefixed("Tier1_Stage1_"), 0) << "the old tree stands behind the flash";
  world.harness.StepSeconds(1);
  EXPECT_EQ(TreeBuilderTestWorld::CountPrefixed("Tier1_Stage1_"), 0);
  EXPECT_GT(TreeBuilderTestWorld::CountNamed("Tier1_Stage2_Trunk(Clone)"), 0);
  EXPECT_EQ(world.finished, 0);
  world.harness.StepSeconds(1);
  EXPECT_EQ(world.finished, 1);
  EXPECT_FALSE(world.controller->IsTransitionPending());
}

TEST_F(VisualTreeControllerTest, TwoQuickStageChangesRunOneAfterTheOtherEachReportingOnce) {
  StartWithDelays();
  GrowThroughStage();
  world.harness.StepSeconds(0.2);
  GrowThroughStage();  // during the first transition's camera wait
  // Now at 2.3 s: the first transition reported at 2 s and the second began then, to rebuild at 3
  // s and report at 4 s. The next step ends at 4.3 s.
  world.harness.StepSeconds(2.1);
  EXPECT_EQ(world.finished, 1) << "the second waits for the first";
  EXPECT_TRUE(world.controller->IsTransitionPending());
  world.harness.StepSeconds(2);
  EXPECT_EQ(world.finished, 2);
  world.harness.StepSeconds(5);
  EXPECT_EQ(world.finished, 2) << "each reports once";
  EXPECT_EQ(TreeBuilderTestWorld::CountPrefixed("Tier1_Stage1_"), 0);
  EXPECT_EQ(TreeBuilderTestWorld::CountPrefixed("Tier1_Stage2_"), 0);
  int bound = 0;
  // Both rebuilds read the stage current at that moment, so only third-stage branches may stand,
  // one for each branch whose level has been reached.
  for (const Trunk& trunk : world.Stage(0).Trunks)
    for (const auto& branch : trunk.Branches)
      if (branch->GetBranchLevel(world.Tier(0)->CurrentStage) <= world.Stage(0).Level) {
        ++bound;
        EXPECT_TRUE(branch->VisualBranch()) << branch->Name();
      }
  EXPECT_EQ(TreeBuilderTestWorld::CountNamed("Tier1_Stage3_Branch(Clone)"), bound) << "one view per branch";
}

TEST_F(VisualTreeControllerTest, AGrowDuringATransitionsWaitIsShownByItsRebuild) {
  StartWithDelays();
  GrowThroughStage();
  world.harness.StepSeconds(0.2);
  ASSERT_TRUE(world.Grow());  // the new stage's level 1, before the tree shows the stage
  world.harness.StepSeconds(3);
  int shown = 0;
  // Stage index 1 goes with the "Stage2" templates; branches at levels 0 and 1 count as shown.
  for (const Trunk& trunk : world.Stage(0).Trunks)
    for (const auto& branch : trunk.Branches) shown += branch->GetBranchLevel(1) <= world.Stage(0).Level ? 1 : 0;
  EXPECT_EQ(world.Stage(0).Level, 1);
  EXPECT_EQ(TreeBuilderTestWorld::CountNamed("Tier1_Stage2_Branch(Clone)"), shown);
  EXPECT_EQ(world.finished, 1);
}

}  // namespace
}  // namespace Plumvale2::Tree
