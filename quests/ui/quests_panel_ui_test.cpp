/*
 * Plays the quest panel inside a small test world: rank goals go in as a config, the game scene
 * opens, collect events and button clicks follow, and the checks read back texts, bar fills, shown
 * quest ids and fame. Time moves only when a test steps it, so the order of calls matters: a
 * finished card needs a Step before its claim button shows, and a claimed card needs Settle or
 * some seconds before its slot is free. Claims pay at once, while the cards, the bar and the
 * claim-rank button follow later. The first test checks the card's text and fill functions without
 * a world.
 */
#include "quests/ui/quests_panel_ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/events/ui_events.h"
#include "quests/ui/quest_card_ui.h"
#include "quests/ui/quest_panel_ui_controller.h"
#include "quests/ui/quest_ui_test_world.h"
#include "quests/ui/quests_panel.h"

namespace Plumvale2::GameQuests::UI {
namespace {

using plumtest::CollectRanks;
using plumtest::QuestUiTestWorld;
using testing::ElementsAre;

// Both functions are static and take only progress and goal, so plain numbers cover them.
TEST(QuestCardText, ProgressAndBar) {
  struct Case {
    double progress, goal;
    const char* text;
    float fill;
  };
  // 1.125 is exact in binary, so its tie is real and rounds to 1.12, not 1.13. The fill uses the
  // unrounded progress: 1.125 / 10 = 0.1125. In the 1500 of 2000 row both numbers are abbreviated;
  // in the 250 of 1000 row only the goal is large enough to change.
  const Case cases[] = {
      {1.125, 10, "1.12/10", 0.1125f},  // half to even
      {1.5, 10, "1.5/10", 0.15f},
      {12, 10, "12/10", 1},             // shown as it is; the bar stays full
      {0, 5, "0/5", 0},
      {1500, 2000, "1.5 K/2 K", 0.75f},  // abbreviated from a goal of 1000
      {250, 1000, "250/1 K", 0.25f},
      {0, 0, "0/0", 1},                  // nothing to reach: full, never NaN
      {3, 0, "3/0", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuestCardUI::ProgressText(c.progress, c.goal), c.text) << c.progress << " of " << c.goal;
    EXPECT_FLOAT_EQ(QuestCardUI::BarFill(c.progress, c.goal), c.fill) << c.progress << " of " << c.goal;
  }
}

TEST(QuestsPanel, FiveQuestsShowThreeCardsAndTheFourthComesAfterTheExit) {
  // One inner list per rank, one goal per quest. The ids run on across ranks: q0 to q4 belong to
  // rank 0, q5 to rank 1.
  QuestUiTestWorld world(CollectRanks({{10, 20, 30, 40, 50}, {10}}));
  world.OpenGame();
  // CardsLimit is 3, so q3 and q4 wait in the queue, while the bar already has a piece for each of
  // the five.
  EXPECT_EQ(world.Panel().ShownQuestIds(), (std::vector<std::string>{"q0", "q1", "q2"}));
  EXPECT_THAT(world.Panel().BarFills(), ElementsAre(0, 0, 0, 0, 0));
  EXPECT_FALSE(world.IsActive(QuestsPanel::kClaimRankButton));
  EXPECT_EQ(world.ui.ReadText(QuestsPanel::DescriptionName("q1")), "Collect $20");

  // One amount goes to every shown quest separately: q0 passes its goal and reads 15/10, q1 reads
  // 15/20. The queued q3 gets none of it.
  world.Collect(15);
  EXPECT_EQ(world.ui.ReadText(QuestsPanel::ProgressTextName("q0")), "15/10");
  EXPECT_EQ(world.ui.ReadText(QuestsPanel::ProgressTextName("q1")), "15/20");
  EXPECT_EQ(world.ui.ReadText(QuestsPanel::ProgressTextName("q3")), std::nullopt) << "a queued quest has no card";
  EXPECT_EQ(world.QuestById("q3")->Progress(), 0) << "a queued quest does not count";
  world.harness.Step();  // the finished card shows its claim button
  EXPECT_FALSE(world.IsActive(QuestsPanel::ClaimButtonName("q1"))) << "not finished";

  ASSERT_TRUE(world.ui.ClickButton(QuestsPanel::ClaimButtonName("q0"))) << testing::PrintToString(world.Errors());
  // The fame is paid by the click itself, before the card has finished its exit.
  EXPECT_EQ(world.Fame(), 5);
  // The fame flies from the card to the HUD's counter.
  EXPECT_FALSE(engine::GameObject::Find(QuestsPanel::kFeedbackEffectId)->Children().empty());
  EXPECT_THAT(world.audio->journal->back(), "sound sfx_quest_completed");
  // A claimed card drops out of the shown ids immediately, but its object stays until the exit
  // ends. Its slot is not refilled yet, so only two ids are left.
  EXPECT_EQ(world.Panel().ShownQuestIds(), (std::vector<std::string>{"q1", "q2"}));
  EXPECT_FALSE(world.ui.ClickButton(QuestsPanel::ClaimButtonName("q0"))) << "a leaving card takes no second claim";
  EXPECT_EQ(world.Fame(), 5);

  // Long enough for both the flying fame and the card's exit. The HUD's displayed value reaches 5
  // only when the fame arrives, and q3 takes the slot only after q0's object is gone.
  world.harness.StepSeconds(4);
  EXPECT_EQ(world.trigger->GetFeedbackValue("FamePoints")->DisplayedValue(), 5);
  EXPECT_EQ(engine::GameObject::Find(QuestsPanel::CardName("q0")), nullptr);
  EXPECT_EQ(world.Panel().ShownQuestIds(), (std::vector<std::string>{"q1", "q2", "q3"}));
  EXPECT_THAT(world.Panel().BarFills(), ElementsAre(1, 0, 0, 0, 0));
  // The 15 collected while q3 was queued is not added afterwards; it starts at 0 and then counts
  // the full 40.
  EXPECT_EQ(world.ui.ReadText(QuestsPanel::ProgressTextName("q3")), "0/40");
  world.Collect(40);
  EXPECT_EQ(world.QuestById("q3")->Progress(), 40) << "counts once shown";
}

TEST(QuestsPanel, ClaimingEveryQuestBringsTheClaimRankButton) {
  // Equal goals let a single Collect(10) finish both quests.
  QuestUiTestWorld world(CollectRanks({{10, 10}, {10}}));
  world.OpenGame();
  world.Collect(10);
  world.harness.Step();
  ASSERT_TRUE(world.ui.ClickButton(QuestsPanel::ClaimButtonName("q0")));
  ASSERT_TRUE(world.ui.ClickButton(QuestsPanel::ClaimButtonName("q1")));
  // No quest is left to claim here, yet the button must wait until the last card has gone.
  EXPECT_FALSE(world.IsActive(QuestsPanel::kClaimRankButton)) << "the cards are still leaving";
  world.Settle();
  EXPECT_TRUE(world.IsActive(QuestsPanel::kClaimRankButton));
  EXPECT_THAT(world.Panel().BarFills(), ElementsAre(1, 1));
  // Two quests at 5 fame each.
  EXPECT_EQ(world.Fame(), 10);

  // After a restart the claimed quests are still the rank's: no card, every piece full.
  world.Restart();
  // Nothing is collected or clicked after the restart, so the panel has to build this state from
  // the stored quests while it sets up.
  world.OpenGame();
  EXPECT_TRUE(world.Panel().ShownQuestIds().empty());
  EXPECT_THAT(world.Panel().BarFills(), ElementsAre(1, 1));
  EXPECT_TRUE(world.IsActive(QuestsPanel::kClaimRankButton));
}

// With a goal of 0 the quest is finished without any event. The fill must be 1 rather than 0 / 0,
// and the claim button must appear after a single Step.
TEST(QuestsPanel, AGoalOfNothingShowsAFullBar) {
  QuestUiTestWorld world(CollectRanks({{0}}));
  world.OpenGame();
  world.harness.Step();
  auto* bar = engine::GameObject::Find(QuestsPanel::ProgressBarName("q0"))->GetComponent<engine::Image>();
  EXPECT_EQ(bar->FillAmount(), 1);
  EXPECT_TRUE(world.IsActive(QuestsPanel::ClaimButtonName("q0")));
}

TEST(QuestsPanel, AFullScreenMenuHidesThePanelAndItsCardsShowTheirProgressAgain) {
  QuestUiTestWorld world(CollectRanks({{10, 20}}));
  world.OpenGame();
  world.mediator->DispatchEvent<UIService::Events::OpenFullScreenMenuUIEvent>();
  EXPECT_FALSE(world.IsActive("QuestsPanelContent"));
  // A frame passes while the panel is hidden, so the cards really go through being inactive and
  // active again.
  world.harness.Step();
  world.mediator->DispatchEvent<UIService::Events::CloseFullScreenMenuUIEvent>();
  world.harness.Step();
  EXPECT_TRUE(world.IsActive("QuestsPanelContent"));
  // 12 finishes q0 (goal 10) and leaves q1 at 12/20. There is no Step before the menu opens, so
  // q0's claim button has to come from the card being shown again.
  world.Collect(12);
  world.mediator->DispatchEvent<UIService::Events::OpenFullScreenMenuUIEvent>();
  world.harness.Step();
  world.mediator->DispatchEvent<UIService::Events::CloseFullScreenMenuUIEvent>();
  world.harness.Step(2);
  EXPECT_EQ(world.ui.ReadText(QuestsPanel::ProgressTextName("q1")), "12/20");
  EXPECT_TRUE(world.IsActive(QuestsPanel::ClaimButtonName("q0"))) << "the finished state comes back";

  // Hidden while a claimed card plays its exit: shown again, the card goes and the queue moves on.
  ASSERT_TRUE(world.ui.ClickButton(QuestsPanel::ClaimButtonName("q0")));
  world.mediator->DispatchEvent<UIService::Events::OpenFullScreenMenuUIEvent>();
  world.Settle();
  world.mediator->DispatchEvent<UIService::Events::CloseFullScreenMenuUIEvent>();
  world.harness.Step(2);
  // Were the exit lost while hidden, q0's card would stay, its piece would remain empty and the
  // claim-rank button could never come.
  EXPECT_EQ(engine::GameObject::Find(QuestsPanel::CardName("q0")), nullptr);
  EXPECT_THAT(world.Panel().BarFills(), ElementsAre(1, 0));
  EXPECT_EQ(world.Panel().ShownQuestIds(), std::vector<std::string>{"q1"});
}

// The interstitial block "EarlyGameLock" with TreeRankToEnableInterstitials 2 (the default).
TEST(QuestsPanel, EarlyGameLockByRank) {
  struct Case {
    int rank;
    bool blocked;
  };
  // The lock holds while rank + 1 is below 2: rank 0 gives 1 and is blocked, rank 1 gives 2 and is
  // free.
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
    QuestUiTestWorld world(CollectRanks({{1}, {1}, {1}, {1}}));
    // Moves the rank on before the scene opens, so the lock is decided by the panel's set-up
    // alone. Four ranks keep rank 2 from being past the last one.
    for (int i = 0; i < c.rank; ++i) world.manager->ProcessRankResults(nullptr);
    world.OpenGame();
    EXPECT_EQ(world.ads->inner.HasBlock(QuestPanelUIController::EARLY_GAME_INTESTITIAL_LOCK), c.blocked)
        << "rank " << c.rank;
  }
}

TEST(QuestsPanel, ClaimingARankPausesInterstitialsAndLiftsTheEarlyLockFromTheSecondRank) {
  QuestUiTestWorld world(CollectRanks({{1}, {1}, {1}}));
  world.OpenGame();
  // One whole rank, in the only order that works: the Step brings the card's claim button, Settle
  // the claim-rank button, the next Step the popup, and the last Settle closes it. An ASSERT in
  // here leaves only the lambda, so the test itself goes on after a failure.
  const auto claimRank = [&] {
    world.Collect(1);
    world.harness.Step();
    ASSERT_TRUE(world.ui.ClickButton(QuestsPanel::ClaimButtonName(world.manager->Quests().front()->QuestId())));
    world.Settle();
    ASSERT_TRUE(world.ui.ClickButton(QuestsPanel::kClaimRankButton));
    world.harness.Step();
    ASSERT_TRUE(world.ui.ClickButton("RankUpConfirmButton"));
    world.Settle();
  };
  claimRank();
  // The lock goes by the rank being claimed, so it is still set although the rank is now 1. The
  // second claim counts 1 + 1 = 2 and lifts it.
  EXPECT_TRUE(world.ads->inner.HasBlock("EarlyGameLock")) << "rank 0 + 1 is below 2";
  // One pause of 60 per claimed rank, whether or not the lock was lifted.
  EXPECT_EQ(world.ads->pauses, std::vector<int>{60});
  claimRank();
  EXPECT_FALSE(world.ads->inner.HasBlock("EarlyGameLock"));
  EXPECT_EQ(world.ads->pauses, (std::vector<int>{60, 60}));
  EXPECT_EQ(world.ads->interstitialsAsked, (std::vector<std::string>{"close_rank_up_screen", "close_rank_up_screen"}));
  EXPECT_EQ(world.manager->QuestsRank(), 2);
}

// Only the QA tools claim a quest that waits for a card: a piece fills and the quest leaves the queue.
TEST(QuestsPanel, AQueuedQuestClaimedByTheQaToolsLeavesTheQueue) {
  // CollectRanks returns JSON text; it is parsed so that a quest with another action can be added
  // as the fourth, one more than the card limit, which puts it in the queue.
  nlohmann::json config = nlohmann::json::parse(CollectRanks({{10, 10, 10}}));
  config["Ranks"][0]["Quests"]["QuestEntries"].push_back(
      {{"$type", "ProgressionQuestEntry"},
       {"QuestId", "touch"},
       {"ActType", {{"Act", "Upgrade"}}},
       {"Context", {{"Context", "Touch"}}},
       {"GoalConfig", {{"Goal", "UpgradeTouch"}}},
       {"Amount", 3},
       {"HasRetroactiveProgress", true},
       {"QuestLocalizationTag", "quest_upgrade_touch_level"}});
  QuestUiTestWorld world(config.dump());
  world.OpenGame();
  world.Send(plumtest::QuestAction("Upgrade", "Touch", "UpgradeTouch", 3));
  // Claims the quest directly, since a queued quest has no card and so no button.
  world.QuestById("touch")->TryActivateResults();
  // Pieces fill from the left by the number of claims, not by the quest's place: the fourth quest
  // fills the first piece.
  EXPECT_THAT(world.Panel().BarFills(), ElementsAre(1, 0, 0, 0));
  // Had it stayed queued, the next free slot would get a card for a quest already claimed.
  EXPECT_TRUE(world.PanelController().QueuedQuests().empty());

  world.Collect(10);
  world.harness.Step();
  // Three more claims make 1 + 3 = 4 full pieces, which brings the claim-rank button though
  // "touch" never had a card.
  for (const char* id : {"q0", "q1", "q2"}) ASSERT_TRUE(world.ui.ClickButton(QuestsPanel::ClaimButtonName(id)));
  world.Settle();
  EXPECT_THAT(world.Panel().BarFills(), ElementsAre(1, 1, 1, 1));
  EXPECT_TRUE(world.IsActive(QuestsPanel::kClaimRankButton));
}

// A panel whose Destroy released nothing left the quests calling the panel of an unloaded game
// scene.
TEST(QuestsPanel, AnUnloadedPanelLeavesNothingSubscribed) {
  QuestUiTestWorld world(CollectRanks({{10, 20}}));
  const auto quest = world.QuestById("q0");
  // Taken before the panel exists, because a quest may have other subscribers; the checks compare
  // with these counts, not with zero.
  const std::size_t progressionBefore = quest->OnQuestProgression().Count();
  const std::size_t completeBefore = quest->OnComplete().Count();
  world.OpenGame();
  EXPECT_EQ(quest->OnQuestProgression().Count(), progressionBefore + 1);
  EXPECT_EQ(quest->OnComplete().Count(), completeBefore + 1);

  // An empty scene loaded in Single mode replaces the game scene, which destroys the panel.
  engine::SceneManager::Register("Elsewhere", [](engine::Scene&) {});
  world.loader->LoadScene("Elsewhere", engine::LoadMode::Single);
  world.harness.Step(2);
  EXPECT_EQ(quest->OnQuestProgression().Count(), progressionBefore);
  EXPECT_EQ(quest->OnComplete().Count(), completeBefore);
  // Both would reach the destroyed panel through a subscription left behind. The quest itself
  // still counts these 5.
  world.Collect(5);
  world.mediator->DispatchEvent<UIService::Events::CloseFullScreenMenuUIEvent>();

  // The game scene again: one panel, working.
  world.OpenGame();
  // A leftover from the first panel would make this 2 more, not 1.
  EXPECT_EQ(quest->OnComplete().Count(), completeBefore + 1);
  world.Collect(5);
  // 5 collected while no panel existed plus 5 now.
  EXPECT_EQ(world.ui.ReadText(QuestsPanel::ProgressTextName("q0")), "10/10");
  world.harness.Step();
  ASSERT_TRUE(world.ui.ClickButton(QuestsPanel::ClaimButtonName("q0")));
  EXPECT_EQ(world.Fame(), 5);
  world.Settle();
  EXPECT_EQ(world.Panel().ShownQuestIds(), std::vector<std::string>{"q1"});
}

// Sends the first session's "Open the game" from its Start, as the game root does.
class FirstSessionSender final : public engine::Component {
 public:
  explicit FirstSessionSender(QuestUiTestWorld& world) : world(world) {}

 protected:
  void Start() override { world.Send(plumtest::QuestAction("Open", "GameScene", "OpenForTheFirstTime", 1)); }

 private:
  // Held by reference, so the world must outlive the scene that owns this component.
  QuestUiTestWorld& world;
};

// "Open the game" counts only while its card is shown. A panel that set itself up when it started
// lost the event of a component that started first, and rank 0 never ended.
TEST(QuestsPanel, TheFirstSessionEventCountsWhenSentByAComponentStartingBeforeThePanel) {
  QuestUiTestWorld world;  // the data's ranks, on a fresh folder
  // Runs while the scene is built, ahead of the panel, so GameRoot's Start comes first. The event
  // still counts because the panel sets up in Awake, before any Start.
  world.beforePanel = [&](engine::GameObject& canvas) {
    engine::GameObject::Create("GameRoot", &canvas)->AddComponent<FirstSessionSender>(world);
  };
  world.OpenGame();
  EXPECT_EQ(world.QuestById("r0_open_game")->Progress(), 1);
}

TEST(QuestsPanel, TheFirstSessionEventSentTheFrameAfterThePanelIsSetUpCounts) {
  QuestUiTestWorld world;  // the data's ranks, on a fresh folder
  // Loaded by hand instead of with OpenGame, so the test decides in which frame the event is sent.
  world.loader->LoadScene(QuestUiTestWorld::kScene, engine::LoadMode::Single);
  world.harness.Step();  // the scene loads and the panel sets itself up
  world.harness.Step();
  world.Send(plumtest::QuestAction("Open", "GameScene", "OpenForTheFirstTime", 1));
  // The finished card needs this frame before its claim button can be clicked.
  world.harness.Step();
  EXPECT_EQ(world.ui.ReadText(QuestsPanel::ProgressTextName("r0_open_game")), "1/1");
  ASSERT_TRUE(world.ui.ClickButton(QuestsPanel::ClaimButtonName("r0_open_game")));
  EXPECT_EQ(world.Fame(), 5);
}

}  // namespace
}  // namespace Plumvale2::GameQuests::UI
