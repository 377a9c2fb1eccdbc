/*
 * Builds a small world with an economy and a tree view, drives it with Grow and harness steps, and
 * compares the built pieces with the model. Expected counts are derived from the tier's own stage
 * data through ExpectedFor, so the tests do not depend on how many trunks or branches the test
 * world has. ExpectBoundOnce checks from the model's side that branches lead to views, while
 * LiveBranchViews counts from the pieces' side. Each test calls Start itself, because some hook in
 * a step that must run before the tree is built.
 */
#include "tree_view/builder/visual_tree.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "economy/top_branch.h"
#include "engine/log_capture.h"
#include "tree_view/builder/tree_builder_test_world.h"
#include "tree_view/builder/visual_tree_controller.h"
#include "tree_view/builder/visual_trunk.h"
#include "tree_view/pool/object_pool.h"
#include "tree_view/views/visual_branch.h"
#include "tree_view/views/visual_tree_top.h"

namespace Plumvale2::Tree {
namespace {

using plumtest::TreeBuilderTestWorld;

// Positions and scales are results of float arithmetic, so they are compared within this tolerance
// instead of exactly.
constexpr float kNear = 1e-4f;

// Compares x and y only; a difference in z goes unnoticed. The text names the point in the failure
// message, since the line reported is always one in here.
void ExpectAt(engine::Vector3 actual, engine::Vector3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kNear) << what;
  EXPECT_NEAR(actual.y, expected.y, kNear) << what;
}

// What the current stage of a tier should show at its level: trunks and branches at or below it.
struct Expected {
  int trunks = 0;
  int branches = 0;
};
// Counts trunks and branches separately, each by its own level. At stage level 1, a trunk of level
// 0 with branches of levels 0, 1 and 2 gives one trunk and two branches. CurrentStage must be a
// valid index into Stages.
Expected ExpectedFor(const TreeTier& tier) {
  const TierStage& stage = tier.Stages[tier.CurrentStage];
  Expected e;
  for (const Trunk& trunk : stage.Trunks) {
    if (trunk.Level <= stage.Level) ++e.trunks;
    for (const auto& branch : trunk.Branches)
      if (branch->GetBranchLevel(tier.CurrentStage) <= stage.Level) ++e.branches;
  }
  return e;
}

// Every branch of the tier's current stage at or below its level is bound to exactly one live view
// of its own template, every other one to none; the status bars match the views.
void ExpectBoundOnce(const TreeBuilderTestWorld& world, int tierIndex) {
  const auto tier = world.Tier(tierIndex);
  const TierStage& stage = tier->Stages[tier->CurrentStage];
  // Views met so far; a failed insert means two branches point to the same view.
  std::set<const IBranchView*> seen;
  int shown = 0;
  for (const Trunk& trunk : stage.Trunks)
    for (const auto& branch : trunk.Branches) {
      const IBranchView* view = branch->VisualBranch().Get();
      if (branch->GetBranchLevel(tier->CurrentStage) > stage.Level) continue;
      // A fatal assertion in a helper ends only the helper. The calling test goes on, and the
      // count at the end is then not compared.
      ASSERT_NE(view, nullptr) << branch->Name();
      EXPECT_TRUE(seen.insert(view).second) << branch->Name() << " shares its view";
      // The model knows its view only as an IBranchView; the game object and the status bar are
      // reached through the component.
      const auto* component = dynamic_cast<const VisualBranch*>(view);
      ASSERT_NE(component, nullptr);
      // A view waiting for destruction can still be reached through its handle, so a non-null view
      // alone does not prove that the branch is shown.
      EXPECT_FALSE(component->gameObject()->IsDestroyPending()) << branch->Name();
      // Instantiated objects carry their template's name plus "(Clone)", so the name tells which
      // template the view was made from. A view left from an earlier stage would fail here.
      EXPECT_EQ(component->gameObject()->Name(), branch->GetBranchPrefab(tier->CurrentStage) + "(Clone)");
      EXPECT_TRUE(component->BranchProductStatusUI) << branch->Name() << " has its status bar";
      ++shown;
    }
  EXPECT_EQ(shown, ExpectedFor(*tier).branches);
}

// Walks the pieces of the tier instead of the model, so a view that no branch refers to any more
// is counted as well. Empty handles and views waiting for destruction are left out.
int LiveBranchViews(const VisualTree& tree, const TreeTier* tier) {
  int count = 0;
  for (VisualTrunk* piece : tree.Pieces(tier))
    for (const auto& view : piece->Branchs)
      if (view && !view->gameObject()->IsDestroyPending()) ++count;
  return count;
}

// GoogleTest makes a new fixture for each test, so no test sees the growth or the destroyed
// objects of another.
class VisualTreeTest : public ::testing::Test {
 protected:
  TreeBuilderTestWorld world;
};

TEST_F(VisualTreeTest, AFreshGameShowsTheRootTheLevelZeroPiecesAndTheTopStill) {
  world.Start();
  const auto tier = world.Tier(0);
  // The expectations below describe stage 0 at level 0, so the test stops here if the world starts
  // elsewhere.
  ASSERT_EQ(tier->CurrentStage, 0);
  ASSERT_EQ(world.Stage(0).Level, 0);

  VisualTrunk* root = world.tree->Root(tier.get());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->gameObject()->Name(), world.Stage(0).RootPrefab + "(Clone)");
  ExpectAt(root->gameObject()->GetTransform().Position(), TreeBuilderTestWorld::kBase, "root at the base");
  const auto pieces = world.tree->Pieces(tier.get());
  ASSERT_EQ(static_cast<int>(pieces.size()), ExpectedFor(*tier).trunks);
  // The pieces form a chain: the root stands at the base, the first trunk on the root's connection
  // point, and the top on the connection point of the last piece.
  ExpectAt(pieces[0]->gameObject()->GetTransform().Position(), root->ConnectionPoint(), "trunk on the root's joint");
  EXPECT_EQ(LiveBranchViews(*world.tree, tier.get()), ExpectedFor(*tier).branches);
  ExpectBoundOnce(world, 0);

  VisualTreeTop* top = world.tree->TreeTop(tier.get());
  ASSERT_NE(top, nullptr);
  ExpectAt(top->gameObject()->GetTransform().Position(), pieces.back()->ConnectionPoint(), "top on the last piece");
  EXPECT_EQ(top->GetTierIndex(), 0);
  // The binding is checked from the model too: the stage's top branch must lead to the very object
  // the tree returns.
  EXPECT_EQ(tier->Stages[0].topBranch->VisualBranch().Get(), top);
  // Status bars stand on the world canvas, one per branch view, at its upgrade-button point.
  ASSERT_NE(world.tree->StatusBarHolder(), nullptr);
  EXPECT_EQ(world.tree->StatusBarHolder()->Name(), VisualTree::kStatusBarHolder);
  EXPECT_EQ(world.tree->StatusBarHolder()->Parent()->Name(), "WorldCanvas");
  EXPECT_EQ(static_cast<int>(world.tree->StatusBarHolder()->ChildCount()), ExpectedFor(*tier).branches);
  const auto& firstPiece = *pieces[0];
  // Status bars and branch views share their index, so bar 0 belongs to branch 0.
  ExpectAt(firstPiece.StatusBars[0]->GetTransform().Position(), firstPiece.Branchs[0]->GetUpgradeButtonPosition(),
           "status bar at the upgrade button");
  // Nothing grows in: every piece is in its still state from the first frame.
  EXPECT_NEAR(firstPiece.gameObject()->GetChild(0)->GetTransform().LocalScale().y, 1, kNear);
}

TEST_F(VisualTreeTest, GrowingWithinAStageAddsOnlyTheNewLevelsPiecesGrowingInAndMovesTheTop) {
  world.Start();
  const auto tier = world.Tier(0);
  // Both counts are taken before growing, because the test checks the difference and not a fixed
  // total.
  const int before = LiveBranchViews(*world.tree, tier.get());
  const auto piecesBefore = world.tree->Pieces(tier.get()).size();
  ASSERT_TRUE(world.Grow());
  ASSERT_EQ(tier->CurrentStage, 0) << "the first grow stays in the stage";
  ASSERT_EQ(world.Stage(0).Level, 1);

  // Counts the branches whose level is exactly 1, the ones this grow adds. Lower ones are already
  // in the count taken before.
  int newAtLevel = 0;
  for (const Trunk& trunk : world.Stage(0).Trunks)
    for (const auto& branch : trunk.Branches) newAtLevel += branch->GetBranchLevel(0) == 1 ? 1 : 0;
  // Without a new branch the comparison below would hold even if growing built nothing.
  ASSERT_GT(newAtLevel, 0);
  EXPECT_EQ(LiveBranchViews(*world.tree, tier.get()), before + newAtLevel);
  EXPECT_EQ(world.tree->Pieces(tier.get()).size(), piecesBefore) << "no trunk of level 1 in this stage";
  ExpectBoundOnce(world, 0);

  // The new branch grows in from nothing.
  world.harness.Step();
  // The new branch is looked up as the last view on the last piece, so this relies on new views
  // being appended there.
  const VisualTrunk* piece = world.tree->Pieces(tier.get()).back();
  const VisualBranch* grown = piece->Branchs.back().Get();
  ASSERT_NE(grown, nullptr);
  // After one step the animation has started but is far from its end, so a height scale under half
  // tells growing in from appearing at full size.
  EXPECT_LT(grown->gameObject()->GetChild(0)->GetTransform().LocalScale().y, 0.5f) << "the new branch grows in";
  // The top moves over time; a second lets it arrive before its position is compared.
  world.harness.StepSeconds(1);
  ExpectAt(world.tree->TreeTop(tier.get())->gameObject()->GetTransform().Position(), piece->ConnectionPoint(),
           "the top glides to the end of the pieces");
}

TEST_F(VisualTreeTest, AStageTransitionLeavesNoOldTemplateAndBindsEveryBranchOnce) {
  world.Start();
  ASSERT_TRUE(world.Grow());
  // The first grow reaches level 1 of stage 0, the second moves on to stage 1.
  ASSERT_TRUE(world.Grow());
  // The transition and the removal of old objects take effect in later frames, so the scene is
  // counted only after a few steps.
  world.harness.Step(3);
  const auto tier = world.Tier(0);
  ASSERT_EQ(tier->CurrentStage, 1);
  EXPECT_EQ(world.finished, 1) << "one transition, reported once";
  // The template names count from 1 and the indexes from 0, so "Stage1" belongs to index 0 and
  // "Stage2" to index 1. The prefix catches all the old stage's templates, whichever kind of piece
  // they are for.
  EXPECT_EQ(TreeBuilderTestWorld::CountPrefixed("Tier1_Stage1_"), 0) << "nothing of the first stage's templates";
  EXPECT_EQ(TreeBuilderTestWorld::CountNamed("Tier1_Stage2_Trunk(Clone)"), ExpectedFor(*tier).trunks);
  EXPECT_EQ(TreeBuilderTestWorld::CountNamed("Tier1_Stage2_Branch(Clone)"), ExpectedFor(*tier).branches);
  EXPECT_EQ(TreeBuilderTestWorld::CountNamed("TreeTop(Clone)"), 1);
  EXPECT_EQ(TreeBuilderTestWorld::CountNamed(world.Stage(0).RootPrefab + "(Clone)"), 1);
  EXPECT_EQ(static_cast<int>(world.tree->StatusBarHolder()->ChildCount()), ExpectedFor(*tier).branches)
      << "the old status bars went with their branches";
  ExpectBoundOnce(world, 0);
  ExpectAt(world.tree->Root(tier.get())->gameObject()->GetTransform().Position(), TreeBuilderTestWorld::kBase,
           "the rebuild starts like the first build");
}

TEST_F(VisualTreeTest, BuildingFromScratchBuildsEveryLevelUpToTheStagesLevel) {
  world.Start();
  ASSERT_TRUE(world.Grow());
  ASSERT_TRUE(world.Grow());
  world.harness.Step(3);
  // Up to the stage's last level, then rebuilt from nothing as a stage transition does.
  while (world.Stage(0).Level < world.Stage(0).MaxLevel) ASSERT_TRUE(world.Grow());
  const int level = world.Stage(0).Level;
  // With level 2 or more there are at least levels 0, 1 and 2 to build, so a rebuild that made
  // only the newest level would come out short.
  ASSERT_GE(level, 2);
  world.tree->ClearTree();
  world.tree->InstantiateTree();
  // Lets the objects removed by ClearTree go before the new ones are counted.
  world.harness.Step();
  const auto tier = world.Tier(0);
  EXPECT_EQ(static_cast<int>(world.tree->Pieces(tier.get()).size()), ExpectedFor(*tier).trunks);
  EXPECT_EQ(LiveBranchViews(*world.tree, tier.get()), ExpectedFor(*tier).branches);
  // The set is sorted, so its last element is the highest branch level in the stage. If that
  // equals the stage's level, say 2 for levels 0, 1 and 2, the counts above include branches of
  // the last level. Levels are asked for stage index 1, where the two grows led.
  std::set<int> levels;
  for (const Trunk& trunk : world.Stage(0).Trunks)
    for (const auto& branch : trunk.Branches) levels.insert(branch->GetBranchLevel(1));
  EXPECT_EQ(*levels.rbegin(), level) << "the stage's pieces reach its level: each level was built";
  ExpectBoundOnce(world, 0);
}

TEST_F(VisualTreeTest, ANewTierKeepsTheTiersBelowAndStandsOnTheirTop) {
  world.Start();
  // The limit of 200 grows turns a tier that is never completed into a failed assertion below
  // instead of an endless loop.
  for (int grows = 0; grows < 200 && world.economy->GetCurrentTierIndex() == 0; ++grows) {
    ASSERT_TRUE(world.Grow());
    // Gives a stage transition time to finish before the next grow.
    world.harness.Step(3);
  }
  ASSERT_EQ(world.economy->GetCurrentTierIndex(), 1);
  world.harness.Step(3);
  const auto first = world.Tier(0);
  const auto second = world.Tier(1);
  ASSERT_NE(world.tree->Root(first.get()), nullptr) << "the first tier stays";
  // The lower tier is measured against its own current stage, so it must keep its full set of
  // views and not just its root.
  EXPECT_EQ(LiveBranchViews(*world.tree, first.get()), ExpectedFor(*first).branches);
  VisualTrunk* root = world.tree->Root(second.get());
  ASSERT_NE(root, nullptr);
  const VisualTreeTop* lowerTop = world.tree->TreeTop(first.get());
  ASSERT_NE(lowerTop, nullptr);
  ExpectAt(root->gameObject()->GetTransform().Position(), lowerTop->connectionPosition->GetTransform().Position(),
           "the new root on the lower top's connection point");
  ASSERT_NE(world.tree->TreeTop(second.get()), nullptr);
  EXPECT_EQ(world.tree->TreeTop(second.get())->GetTierIndex(), 1);
  EXPECT_EQ(LiveBranchViews(*world.tree, second.get()), ExpectedFor(*second).branches);
  ExpectBoundOnce(world, 1);
  // A lower bound, because the number of transitions on the way depends on how many stages the
  // first tier has.
  EXPECT_GE(world.finished, 1);
}

TEST_F(VisualTreeTest, ClearingTheTreeSendsTheFruitInTheSlotsBackToThePool) {
  using Tools::ObjectPool::ObjectPool;
  world.Start();
  const auto tier = world.Tier(0);
  VisualBranch* view = world.tree->Pieces(tier.get())[0]->Branchs[0].Get();
  ASSERT_NE(view, nullptr);
  ASSERT_FALSE(view->productsSlotsPositions.empty());
  const std::string fruitTemplate = "AppleFruit";
  engine::GameObject* fruit = ObjectPool::GetFromPool(fruitTemplate, true);
  ASSERT_NE(fruit, nullptr);
  // Hung into a slot, the fruit is a descendant of the branch and would be destroyed with it
  // unless it is detached first.
  fruit->SetParent(view->productsSlotsPositions[0].Get());
  // The handle turns empty when its object is destroyed, so the test can ask about the fruit after
  // clearing without touching a dead pointer.
  const engine::Handle<engine::GameObject> held(fruit);
  // Read after the fruit was taken, so an equal count later means that no copy was lost or added.
  const std::size_t copies = ObjectPool::CopyCount(fruitTemplate);

  world.tree->ClearTree();
  world.harness.Step();
  ASSERT_TRUE(held) << "the fruit was not destroyed with its branch";
  EXPECT_FALSE(held->ActiveSelf()) << "it is free again";
  EXPECT_EQ(held->Parent(), nullptr);
  EXPECT_EQ(ObjectPool::CopyCount(fruitTemplate), copies);
  // Getting the same object back shows that the pool holds it as free, not merely that it was
  // switched off.
  EXPECT_EQ(ObjectPool::GetFromPool(fruitTemplate, true), fruit) << "and handed out again";
}

TEST_F(VisualTreeTest, ATrunkWithMoreBranchesThanPlacesLogsAndLeavesTheRestOut) {
  // The capture has to exist before Start, because the message is logged while the tree is being
  // built.
  engine::LogCapture log;
  std::string extra;
  world.Start([&] {
    // One more branch on the fresh stage's first trunk than its piece has places.
    auto& trunk = world.Stage(0).Trunks.front();
    // The first branch is added a second time instead of making a new one, so the name looked for
    // in the log is that of the first branch. Stage gives read-only access, hence the cast.
    const_cast<Trunk&>(trunk).Branches.push_back(trunk.Branches.front());
    extra = trunk.Branches.front()->Name();
  });
  const auto tier = world.Tier(0);
  const VisualTrunk* piece = world.tree->Pieces(tier.get()).at(0);
  EXPECT_LE(piece->Branchs.size(), piece->branchsPositions.size());
  // One single error entry must hold both the text about places and the branch's name; two
  // separate entries would not do.
  bool logged = false;
  for (const auto& entry : log.Entries())
    logged |= entry.type == engine::LogType::Error && entry.message.find("branch places") != std::string::npos &&
              entry.message.find(extra) != std::string::npos;
  EXPECT_TRUE(logged) << "the left-out branch is named";
}

TEST_F(VisualTreeTest, ADestroyedTreeHearsNothingMoreFromTheEconomy) {
  // Handler counts for the three economy events, in the order tree, stage, tier.
  std::size_t listeners[3] = {};
  const auto count = [&](std::size_t* into) {
    into[0] = world.economy->OnUpgradeTree().Count();
    into[1] = world.economy->OnUpgradeStage().Count();
    into[2] = world.economy->OnUpgradeTier().Count();
  };
  // This callback runs after the economy exists but before the tree and its controller subscribe,
  // so it records the count to return to.
  world.Start([&] { count(listeners); });
  std::size_t withTree[3] = {};
  count(withTree);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(withTree[i], listeners[i] + 1) << "the tree and its controller listen";
  engine::Object::Destroy(world.treeObject);
  engine::Object::Destroy(world.controller->gameObject());
  // Destruction is completed by a step, and only then are the handlers counted again.
  world.harness.Step();
  std::size_t after[3] = {};
  count(after);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(after[i], listeners[i]) << "event " << i << " keeps no handler of theirs";
  // Taken after the destruction, so the check below asks only whether growing adds branches, not
  // how many were left.
  const int before = TreeBuilderTestWorld::CountNamed("Tier1_Stage1_Branch(Clone)");
  ASSERT_TRUE(world.Grow());  // OnUpgradeTree
  ASSERT_TRUE(world.Grow());  // OnUpgradeStage
  world.harness.Step(3);
  EXPECT_EQ(TreeBuilderTestWorld::CountNamed("Tier1_Stage1_Branch(Clone)"), before);
  EXPECT_EQ(TreeBuilderTestWorld::CountPrefixed("Tier1_Stage2_"), 0);
  EXPECT_EQ(world.finished, 0) << "no transition ran";
}

// The last tier of the mother tree is not active in a fresh game, so it stands for a tier that is
// not found, which gives -1.
TEST_F(VisualTreeTest, TheTierIndexIsThePlaceAmongTheActiveTiers) {
  world.Start();
  EXPECT_EQ(VisualTree::GetTreeTierIndex(*world.economy, world.Tier(0).get()), 0);
  EXPECT_EQ(VisualTree::GetTreeTierIndex(*world.economy, world.economy->MotherTree()->Tree.back().get()), -1);
}

}  // namespace
}  // namespace Plumvale2::Tree
