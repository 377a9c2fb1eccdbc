// The quest panel played as a new player plays it, on a fresh folder, with the real quest manager,
// the game's quest kinds and the data's ranks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/events/ui_events.h"
#include "quests/branch_quest_goal.h"
#include "quests/ui/quest_panel_ui_controller.h"
#include "quests/ui/quest_ui_test_world.h"
#include "quests/ui/quests_panel.h"

namespace Plumvale2::GameQuests::UI {
namespace {

using plumtest::QuestAction;
using plumtest::QuestUiTestWorld;

// Starts from an ordinary tree upgrade action and replaces its goal with one that names the
// branch, so the quest can tell which branch reached the level.
Quests::Events::QuestActionEvent BranchLevel(const std::string& branch, double level) {
  Quests::Events::QuestActionEvent e = QuestAction("Upgrade", "Tree", "Upgrade", level);
  e.Goal = std::make_shared<const BranchQuestGoal>("Upgrade", branch);
  return e;
}

// One continuous playthrough whose steps build on each other: fame runs 5, 15, 25 and the rank
// goes from 0 to 1. Moving or removing an early step changes the numbers expected later.
TEST(QuestsPanelScenario, ANewPlayerClaimsTheFirstRankAndSeesTheSecond) {
  QuestUiTestWorld world;
  int rankUps = 0;
  world.mediator->RegisterEventCallback<UIService::Events::TreeRankUpUIEvent>(
      [&](const UIService::Events::TreeRankUpUIEvent*) { ++rankUps; });

  // The game scene opens; the game root's first-session event follows the panel's set-up.
  world.OpenGame();
  world.Send(QuestAction("Open", "GameScene", "OpenForTheFirstTime", 1));
  world.harness.Step();
  EXPECT_EQ(world.ui.ReadText("QuestsTitle"), "Quests");
  // The ids come back in the order in which the cards were created, so this checks the order of
  // the quests as well as which ones are shown.
  EXPECT_EQ(world.Panel().ShownQuestIds(),
            (std::vector<std::string>{"r0_open_game", "r0_collect_100", "r0_upgrade_branch_5"}));
  EXPECT_EQ(world.ui.ReadText(QuestsPanel::DescriptionName("r0_open_game")), "Open the game");
  EXPECT_EQ(world.ui.ReadText(QuestsPanel::ProgressTextName("r0_open_game")), "1/1");
  EXPECT_EQ(world.ui.ReadText(QuestsPanel::DescriptionName("r0_collect_100")), "Collect $100");
  EXPECT_EQ(world.ui.ReadText(QuestsPanel::DescriptionName("r0_upgrade_branch_5")), "Upgrade a branch to level 5");
  EXPECT_TRUE(world.ads->inner.HasBlock("EarlyGameLock"));

  ASSERT_TRUE(world.ui.ClickButton(QuestsPanel::ClaimButtonName("r0_open_game")));
  EXPECT_EQ(world.Fame(), 5);
  EXPECT_EQ(world.ui.ReadText("QuestClaim_r0_open_gameLabel"), "Claim");

  // Swipes, a touch upgrade (rank 1's touch quest follows it from now), branch levels.
  world.Collect(60);
  // The two amounts add up, 60 + 40 = 100, and complete the quest exactly at its goal.
  world.Collect(40);
  // No rank 0 card shows this action. It matters later, when the rank 1 touch quest appears
  // already at 2/3.
  world.Send(QuestAction("Upgrade", "Touch", "UpgradeTouch", 2));
  world.Send(BranchLevel("Tier1_Branch01", 3));
  EXPECT_EQ(world.ui.ReadText(QuestsPanel::ProgressTextName("r0_collect_100")), "100/100");
  EXPECT_EQ(world.ui.ReadText(QuestsPanel::ProgressTextName("r0_upgrade_branch_5")), "3/5");
  // Branch levels are absolute and do not add up: after 3 the card reads 3/5, and this report of 5
  // completes it.
  world.Send(BranchLevel("Tier1_Branch01", 5));
  // A claim button starts inactive and is switched on by the card's completion clip, so a frame
  // has to pass before it can be clicked.
  world.harness.Step();
  ASSERT_TRUE(world.ui.ClickButton(QuestsPanel::ClaimButtonName("r0_collect_100")));
  ASSERT_TRUE(world.ui.ClickButton(QuestsPanel::ClaimButtonName("r0_upgrade_branch_5")));
  EXPECT_EQ(world.Fame(), 15);
  // A claimed card folds away first and counts towards the bar only when that has finished, so the
  // bar is read after everything has come to rest.
  world.Settle();
  EXPECT_THAT(world.Panel().BarFills(), testing::ElementsAre(1, 1, 1));
  EXPECT_EQ(world.ui.ReadText("QuestClaimRankButtonLabel"), "Claim rank");

  // The click leads to a popup in a scene of its own, and the step below gives it time to be built
  // before its texts are read.
  ASSERT_TRUE(world.ui.ClickButton(QuestsPanel::kClaimRankButton));
  world.harness.Step();
  EXPECT_EQ(world.ui.ReadText("RankUpTitle"), "Rank up!");
  EXPECT_EQ(world.ui.ReadText("RankUpRankText"), "1");
  ASSERT_TRUE(world.ui.ClickButton("RankUpConfirmButton"));
  world.Settle();
  EXPECT_EQ(world.manager->QuestsRank(), 1);
  EXPECT_EQ(world.Fame(), 25) << "three quests of 5 and the rank's 10";
  EXPECT_EQ(rankUps, 1);
  EXPECT_TRUE(world.ads->inner.HasBlock("EarlyGameLock")) << "rank 1 is below the rank that enables them";

  // Rank 1: four shown quests and a hidden one; three cards.
  EXPECT_EQ(world.Panel().ShownQuestIds(),
            (std::vector<std::string>{"r1_collect_1k", "r1_upgrade_touch_3", "r1_unlock_branch_1"}));
  // There are five pieces for three cards, because the bar counts every quest of the rank,
  // including the one waiting for a card and the hidden one.
  EXPECT_THAT(world.Panel().BarFills(), testing::ElementsAre(0, 0, 0, 0, 0));
  EXPECT_EQ(world.ui.ReadText(QuestsPanel::ProgressTextName("r1_upgrade_touch_3")), "2/3");
  // The 100 collected during rank 0 does not carry over: this quest starts from zero, unlike the
  // touch quest above, which kept its level.
  EXPECT_EQ(world.ui.ReadText(QuestsPanel::ProgressTextName("r1_collect_1k")), "0/1 K");

  // In Portuguese every label and quest text has its own words.
  world.strings->SetCurrentLanguage("pt");
  // The labels that already exist must pick up the new language; the panel is not rebuilt in
  // between.
  world.harness.Step();
  EXPECT_EQ(world.ui.ReadText("QuestsTitle"), "Missões");
  EXPECT_EQ(world.ui.ReadText(QuestsPanel::DescriptionName("r1_collect_1k")), "Colete $1K");
  EXPECT_TRUE(world.strings->missing.empty()) << testing::PrintToString(world.strings->missing);

  // Back the next day: the same rank and cards.
  const std::size_t blockChanges = world.ads->inner.changes.size();
  // The number of block changes is noted before the restart, so the later comparison covers only
  // what the second start does.
  world.Restart();
  world.OpenGame();
  EXPECT_EQ(world.manager->QuestsRank(), 1);
  EXPECT_EQ(world.Panel().ShownQuestIds(),
            (std::vector<std::string>{"r1_collect_1k", "r1_upgrade_touch_3", "r1_unlock_branch_1"}));
  EXPECT_EQ(world.ads->inner.changes.size(), blockChanges) << "a start in rank 1 adds no block";
  EXPECT_TRUE(world.Errors().empty()) << testing::PrintToString(world.Errors());
}

}  // namespace
}  // namespace Plumvale2::GameQuests::UI
