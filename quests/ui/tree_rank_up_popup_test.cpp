/*
 * Follows the rank-up popup from the claim-rank button to its unloading, mostly to prove that a
 * rank is claimed once and that the popup reads and closes its own scene. A helper plays a rank up
 * to the open popup; the tests then confirm by tap, back key or direct call and check the rank,
 * the fame and which scenes are loaded. The confirm advances the rank at once, but the scene
 * unloads only after the exit, so those checks come after Settle.
 */
#include "quests/ui/tree_rank_up_popup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/rect_transform.h"
#include "foundation/events/ui_events.h"
#include "quests/ui/quest_panel_ui_controller.h"
#include "quests/ui/quest_ui_test_world.h"
#include "quests/ui/quests_panel.h"

namespace Plumvale2::GameQuests {
namespace {

using plumtest::CollectRanks;
using plumtest::QuestUiTestWorld;
using UI::QuestPanelUIController;
using UI::QuestsPanel;

// Finishes and claims every shown quest of the rank, then taps the claim-rank button.
void ClaimTheRank(QuestUiTestWorld& world) {
  // The ids are gathered before anything is claimed, and completed quests are left out because
  // they have no card. This suits ranks with goals of 1 and at most three open quests; a fourth
  // would be queued, with no button to click.
  std::vector<std::string> ids;
  for (const auto& quest : world.manager->Quests())
    if (!quest->IsCompleted()) ids.push_back(quest->QuestId());
  world.Collect(1);
  world.harness.Step();
  for (const auto& id : ids) ASSERT_TRUE(world.ui.ClickButton(QuestsPanel::ClaimButtonName(id))) << id;
  // The claim-rank button appears only after the last card has left.
  world.Settle();
  ASSERT_TRUE(world.ui.ClickButton(QuestsPanel::kClaimRankButton));
  // Gives the popup's scene the frame it needs to load. A failed ASSERT above returns from this
  // helper only, so the calling test carries on.
  world.harness.Step();
}

int RankClaims(const QuestUiTestWorld& world) {
  // The recorded results get one "rank" entry per run of a rank's results, so a double payment
  // shows as 2.
  return static_cast<int>(std::count(world.results->calls.begin(), world.results->calls.end(), "rank"));
}

TEST(TreeRankUpPopup, ShowsTheRankAboutToBeReachedAndConfirmRanksUpOnce) {
  // Rank 0 holds q0, rank 1 holds q1 and q2.
  QuestUiTestWorld world(CollectRanks({{1}, {1, 1}}));
  world.OpenGame();
  ClaimTheRank(world);
  ASSERT_TRUE(world.loader->IsSceneLoaded(QuestPanelUIController::TreeRankUpScene));
  EXPECT_EQ(world.ui.ReadText("RankUpTitle"), "Rank up!");
  EXPECT_EQ(world.ui.ReadText("RankUpRankText"), "1") << "rank 0 reaches rank 1";
  EXPECT_FALSE(world.ui.ClickButton(QuestsPanel::kClaimRankButton)) << "the button hid itself";
  EXPECT_FALSE(world.ui.ClickButton(QuestsPanel::ClaimButtonName("q0"))) << "the backdrop takes the taps";

  ASSERT_TRUE(world.ui.ClickButton("RankUpConfirmButton"));
  // Already advanced, while the exit is still to play.
  EXPECT_EQ(world.manager->QuestsRank(), 1);
  EXPECT_EQ(world.audio->journal->back(), "sound sfx_increase_tree_rank_popup");
  world.Settle();
  EXPECT_FALSE(world.loader->IsSceneLoaded(QuestPanelUIController::TreeRankUpScene));
  // 5 for the quest and 10 for the rank.
  EXPECT_EQ(world.Fame(), 5 + 10);
  // The panel has moved on to the new rank behind the popup: two cards and two empty pieces.
  EXPECT_EQ(world.Panel().ShownQuestIds(), (std::vector<std::string>{"q1", "q2"}));
  EXPECT_THAT(world.Panel().BarFills(), testing::ElementsAre(0, 0));
  EXPECT_TRUE(world.Errors().empty()) << testing::PrintToString(world.Errors());
}

// The back key and a tap in one frame must not run the confirm twice (the rank's results paid
// twice, two ranks gone by).
TEST(TreeRankUpPopup, TheBackKeyAndATapInOneFrameConfirmOnce) {
  // A third rank leaves room for the error: a second confirm would move on to rank 2 instead of
  // stopping at the end.
  QuestUiTestWorld world(CollectRanks({{1}, {1}, {1}}));
  world.OpenGame();
  ClaimTheRank(world);
  engine::Input::InjectKeyDown(engine::KeyCode::Escape);
  // Whichever of the two comes second finds claimed already set or the back key's registration
  // gone.
  ASSERT_TRUE(world.ui.ClickButton("RankUpConfirmButton"));
  engine::Input::InjectKeyUp(engine::KeyCode::Escape);
  world.harness.Step();
  world.Settle();
  EXPECT_EQ(world.manager->QuestsRank(), 1);
  EXPECT_EQ(RankClaims(world), 1);
  EXPECT_EQ(world.Fame(), 5 + 10);
}

TEST(TreeRankUpPopup, TheBackKeyThenATapDuringTheExitAndTheRecordCalledAgainConfirmOnce) {
  QuestUiTestWorld world(CollectRanks({{1}, {1}, {1}}));
  world.OpenGame();
  ClaimTheRank(world);
  // Shared ownership keeps the record usable here whatever the popup does with its own pointer.
  const auto record = world.loader->GetSceneArgumentsAs<RankUpSceneArgument>(QuestPanelUIController::TreeRankUpScene);
  ASSERT_NE(record, nullptr);
  // Read before the confirm, so the tap can be sent to a point on the screen when the button no
  // longer accepts clicks.
  const engine::Vector2 confirm =
      engine::RectTransform::Of(engine::GameObject::Find("RankUpConfirmButton"))->ScreenCenter();

  world.backKey->ExecuteBackKey();  // what the key does in the frame's update
  world.ui.TapScreen(confirm);      // and the tap that frame's input brings
  auto* popup = engine::GameObject::Find(QuestPanelUIController::TreeRankUpScene)->GetComponent<TreeRankUpPopup>();
  ASSERT_NE(popup, nullptr) << "still playing its exit";
  // Skips the button and the back key, which leaves only the claimed flag to stop it.
  popup->OnClickButton();
  // Goes around the popup altogether, so the record's own callback must also refuse a second run.
  record->OnClaim();
  world.Settle();
  EXPECT_EQ(world.manager->QuestsRank(), 1);
  EXPECT_EQ(RankClaims(world), 1);
  EXPECT_EQ(world.Fame(), 5 + 10);
  EXPECT_FALSE(world.loader->IsSceneLoaded(QuestPanelUIController::TreeRankUpScene));
}

// Another popup opened right after it is the loader's current scene; the rank-up popup still reads
// its own record and closes itself, not the other one.
TEST(TreeRankUpPopup, ReadsItsRecordAndClosesByItsOwnName) {
  QuestUiTestWorld world(CollectRanks({{1}, {1}}));
  engine::SceneManager::Register("OtherPopup", [](engine::Scene& scene) { scene.CreateObject("Other"); });
  world.OpenGame();
  world.Collect(1);
  world.harness.Step();
  ASSERT_TRUE(world.ui.ClickButton(QuestsPanel::ClaimButtonName("q0")));
  world.Settle();
  ASSERT_TRUE(world.ui.ClickButton(QuestsPanel::kClaimRankButton));
  // No Step since the click, so both popups open in the same frame and the later one becomes the
  // current scene.
  world.loader->LoadScene("OtherPopup", engine::LoadMode::Additive);
  world.harness.Step();
  ASSERT_EQ(world.loader->GetCurrentScene(), "OtherPopup");
  EXPECT_EQ(world.ui.ReadText("RankUpRankText"), "1");
  ASSERT_TRUE(world.ui.ClickButton("RankUpConfirmButton"));
  world.Settle();
  EXPECT_EQ(world.manager->QuestsRank(), 1);
  EXPECT_FALSE(world.loader->IsSceneLoaded(QuestPanelUIController::TreeRankUpScene));
  // Had the popup closed the current scene instead of its own, this one would be gone.
  EXPECT_TRUE(world.loader->IsSceneLoaded("OtherPopup"));
}

TEST(TreeRankUpPopup, TheBackKeyConfirms) {
  QuestUiTestWorld world(CollectRanks({{1}, {1}}));
  world.OpenGame();
  ClaimTheRank(world);
  // Waits past the popup's backKeyDelay of 0.5 seconds before the key is pressed.
  world.harness.StepSeconds(0.6);
  engine::Input::InjectKeyDown(engine::KeyCode::Escape);
  world.harness.Step();
  engine::Input::InjectKeyUp(engine::KeyCode::Escape);
  world.Settle();
  EXPECT_EQ(world.manager->QuestsRank(), 1);
  // The popup took the key, so the root handler did not run as well.
  EXPECT_EQ(world.rootBackKeys, 0);
  EXPECT_FALSE(world.loader->IsSceneLoaded(QuestPanelUIController::TreeRankUpScene));
}

TEST(TreeRankUpPopup, OpenedWithoutItsRecordItSaysSoAndCloses) {
  // One view serves both scenes, so both must cope with a missing record.
  for (const char* scene : {QuestPanelUIController::TreeRankUpScene, QuestPanelUIController::TreeRankMaxScene}) {
    QuestUiTestWorld world(CollectRanks({{1}}));
    world.OpenGame();
    world.loader->LoadScene(scene, engine::LoadMode::Additive);
    // Frames for the scene to load, for Start to find no record and for the unload.
    world.harness.Step(3);
    EXPECT_FALSE(world.loader->IsSceneLoaded(scene)) << scene;
    EXPECT_THAT(world.Errors(), testing::Contains(testing::HasSubstr(std::string("\"") + scene +
                                                                     "\" was opened without its RankUpSceneArgument")));
    EXPECT_EQ(world.manager->QuestsRank(), 0);
    // Start leaves before it registers the back key, so nothing is left behind.
    EXPECT_EQ(world.backKey->Count(), 1u) << "only the root handler";
  }
}

// The last configured rank, and a restart past it: the claim-rank button is back (the last rank is
// not stored) and the max popup claims nothing more.
TEST(TreeRankUpPopup, TheLastRankHidesThePanelForGoodAndARestartPastItOffersTheMaxPopupAgain) {
  // The only rank is also the last, so claiming it opens the max popup.
  QuestUiTestWorld world(CollectRanks({{1}}));
  world.OpenGame();
  ClaimTheRank(world);
  ASSERT_TRUE(world.loader->IsSceneLoaded(QuestPanelUIController::TreeRankMaxScene));
  EXPECT_EQ(world.ui.ReadText("RankUpTitle"), "Top rank!");
  // Hidden as soon as the popup opens, before the confirm.
  EXPECT_FALSE(world.IsActive("QuestsPanelContent"));
  ASSERT_TRUE(world.ui.ClickButton("RankUpConfirmButton"));
  world.Settle();
  EXPECT_EQ(world.manager->QuestsRank(), 1);
  EXPECT_EQ(world.Fame(), 5 + 10);
  // Closing a menu must not show the hidden panel again.
  world.mediator->DispatchEvent<UIService::Events::OpenFullScreenMenuUIEvent>();
  world.mediator->DispatchEvent<UIService::Events::CloseFullScreenMenuUIEvent>();
  world.harness.Step();
  EXPECT_FALSE(world.IsActive("QuestsPanelContent"));

  world.Restart();
  world.OpenGame();
  EXPECT_TRUE(world.IsActive("QuestsPanelContent")) << "the last rank is not kept";
  EXPECT_TRUE(world.IsActive(QuestsPanel::kClaimRankButton));
  EXPECT_TRUE(world.Panel().ShownQuestIds().empty());
  ASSERT_TRUE(world.ui.ClickButton(QuestsPanel::kClaimRankButton));
  world.harness.Step();
  ASSERT_TRUE(world.loader->IsSceneLoaded(QuestPanelUIController::TreeRankMaxScene));
  // The quest rank is 1 after the restart and the popup shows rank + 1, although only one rank is
  // configured.
  EXPECT_EQ(world.ui.ReadText("RankUpRankText"), "2");
  ASSERT_TRUE(world.ui.ClickButton("RankUpConfirmButton"));
  world.Settle();
  // The quest library keeps a player past the last rank where they are.
  EXPECT_EQ(world.manager->QuestsRank(), 1);
  EXPECT_EQ(world.Fame(), 5 + 10) << "a rank past the last pays nothing";
  EXPECT_FALSE(world.IsActive("QuestsPanelContent"));
}

}  // namespace
}  // namespace Plumvale2::GameQuests
