/*
 * Tests the bars through a loaded scene: each test sets balances or the rank, opens the bars,
 * changes a service or sends an event, and reads the texts, animators and loaded scenes. State set
 * before OpenBars checks the first fill, and state changed after it checks the listeners. The hard
 * currency text and the other bars' events are covered here too, since the fixture opens them
 * together.
 */
#include "hud/bars/top_hud.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/scene_manager.h"
#include "foundation/events/ui_events.h"
#include "hud/bars/hud_bars_fixture.h"
#include "quests/quests_rank_scriptable_object.h"

namespace Plumvale2::Hud {
namespace {

namespace Events = UIService::Events;
using Builder = HudBarsBuilder;

class TopHudTest : public plumtest::HudBarsFixture {
 protected:
  // The rank record is shared by the whole process, so it is put back to 0 or the next test would
  // start with this one's rank.
  ~TopHudTest() override { Quests::Persistence::QuestsRankScriptableObject::Shared()->RankLevel = 0; }
  // Marks a text, so a test sees whether anything wrote it since.
  static void Mark(const char* name) { engine::GameObject::Find(name)->GetComponent<engine::Text>()->SetText("untouched"); }
};

// 12340 + 1487660 makes 1500000, shown as "$1.50 M"; taking 1500000 away leaves zero, which has no
// unit letter but keeps the space before it.
TEST_F(TopHudTest, TheMoneyTextShowsTheAbbreviatedBalanceAndFollowsOnlyTheSoftCurrency) {
  credits->balances["SC"] = 12340;
  OpenBars();
  EXPECT_EQ(Text(Builder::kMoneyText), "$12.34 K") << "filled at start";

  credits->AddCredits("SC", 1487660, "tree_interactions");
  EXPECT_EQ(Text(Builder::kMoneyText), "$1.50 M");

  // Comparing with the old amount would not reveal a needless rewrite of the same text; the marker
  // does.
  Mark(Builder::kMoneyText);
  credits->AddCredits("HC", 5, "shop");
  credits->AddCredits("Apple", 2, "tree_interactions");
  EXPECT_EQ(Text(Builder::kMoneyText), "untouched") << "other credits leave the money alone";
  credits->AddCredits("SC", -1500000, "upgrade_branch");
  EXPECT_EQ(Text(Builder::kMoneyText), "$0.00 ");
}

// The balance is not abbreviated: 150 + 1000000 gives "1000150", and a further 0.5 shows its
// decimal.
TEST_F(TopHudTest, TheHardCurrencyTextShowsTheBalanceInGeneralFormatAndFollowsOnlyHardCurrency) {
  credits->balances["HC"] = 150;
  OpenBars();
  EXPECT_EQ(Text(Builder::kHardCurrencyText), "150") << "a whole balance without decimals or separators";
  credits->AddCredits("HC", 1000000, "shop");
  EXPECT_EQ(Text(Builder::kHardCurrencyText), "1000150");
  credits->AddCredits("HC", 0.5, "shop");
  EXPECT_EQ(Text(Builder::kHardCurrencyText), "1000150.5");

  Mark(Builder::kHardCurrencyText);
  credits->AddCredits("SC", 10, "tree_interactions");
  EXPECT_EQ(Text(Builder::kHardCurrencyText), "untouched");
}

TEST_F(TopHudTest, TheRankFollowsEveryRankUpAndPulses) {
  Quests::Persistence::QuestsRankScriptableObject::Shared()->RankLevel = 2;
  OpenBars();
  auto* rank = engine::GameObject::Find(Builder::kRankGroup)->GetComponent<engine::Animator>();
  EXPECT_EQ(Text(Builder::kRankText), "2");
  // One second lets the animator settle in "Idle", so an "Increase" seen later comes from the
  // events below.
  harness.StepSeconds(1);
  EXPECT_TRUE(rank->IsInState("Idle"));

  for (int event = 0; event < 2; ++event) {
    // The record changes before the event goes out, because the text is read from the record. The
    // first pass sends the ordinary rank-up with 3, the second the maximum-rank event with 4.
    Quests::Persistence::QuestsRankScriptableObject::Shared()->RankLevel = 3 + event;
    if (event == 0) mediator->DispatchEvent<Events::TreeRankUpUIEvent>();
    else mediator->DispatchEvent<Events::MaxTreeRankUIEvent>();
    EXPECT_EQ(Text(Builder::kRankText), std::to_string(3 + event));
    // The trigger takes effect when the animator next runs, so one frame passes before the state
    // is read.
    harness.Step();
    EXPECT_TRUE(rank->IsInState("Increase"));
    harness.StepSeconds(1);
    EXPECT_TRUE(rank->IsInState("Idle"));
  }
}

TEST_F(TopHudTest, TheSettingsButtonOpensTheSettingsAndTheSurveyStaysHidden) {
  OpenBars();
  EXPECT_FALSE(engine::GameObject::Find(Builder::kSurveyButtonGroup));
  ASSERT_TRUE(Tap(Builder::kSettingsButton));
  harness.Step();
  EXPECT_TRUE(engine::SceneManager::IsLoaded("SettingsPopup"));
  // The settings scene is loaded additively, so the bar and its button are still there for a
  // second tap.
  ASSERT_TRUE(Tap(Builder::kSettingsButton));
  harness.Step();
  EXPECT_TRUE(engine::SceneManager::IsLoaded("SettingsPopup")) << "a second tap stacks nothing (the loader's rule)";
}

// Without a readable "Survey" value the bar still comes up: the survey is simply not offered.
TEST_F(TopHudTest, WithoutASurveyRecordTheBarComesUpWithOneErrorLineAndNoSurvey) {
  // The capture starts before the bars open, because the error line is written while the
  // controller sets itself up.
  engine::LogCapture log;
  OpenBars();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "[Survey] no remote configuration is registered; the survey is not offered"));
  EXPECT_FALSE(log.Contains(engine::LogType::Exception, ""));
  EXPECT_EQ(Text(Builder::kMoneyText), "$0.00 ") << "the rest of the bar works";
  EXPECT_FALSE(engine::GameObject::Find(Builder::kSurveyButtonGroup));
}

// Loading another scene in Single mode removes the bars while the services live on, so a listener
// left behind would be called by the changes and events below.
TEST_F(TopHudTest, AClosedSceneLeavesNoListenerBehind) {
  OpenBars();
  loader->LoadScene("SettingsPopup", engine::LoadMode::Single);
  harness.Step(2);
  credits->AddCredits("SC", 10, "tree_interactions");
  credits->AddCredits("HC", 10, "shop");
  mediator->DispatchEvent<Events::TreeRankUpUIEvent>();
  mediator->DispatchEvent<Events::CloseBottomUIEvent>();
  mediator->DispatchEvent<Events::ClickTierButtonUpUIEvent>();
  mediator->DispatchEvent<Events::OpenFullScreenMenuUIEvent>();
  EXPECT_TRUE(Reports().empty()) << "nothing of the bars answers once they are gone";
}

}  // namespace
}  // namespace Plumvale2::Hud
