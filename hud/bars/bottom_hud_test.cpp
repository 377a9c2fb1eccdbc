/*
 * Drives the built bars as a player would, by taps, back-key presses, bus events and steps of game
 * time, then checks three things: the counters of the fake panels, the animator's state and the
 * analytics lines. The tests read Reports() as the lines since the previous call, so a bare call
 * to it only drops what came before. Time matters throughout: Wait() must pass between two clicks
 * that should both count.
 */
#include "hud/bars/bottom_hud.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "foundation/events/ui_events.h"
#include "hud/bars/hud_bars_fixture.h"

namespace Plumvale2::Hud {
namespace {

using ::testing::ElementsAre;
namespace Events = UIService::Events;
using Builder = HudBarsBuilder;

// Compared as whole lists, so a change in the order of the reports fails the tests as much as a
// lost or doubled line.
const std::vector<std::string> kUpgradeOpened = {"cumulative SC/tree_interactions", "current_screen upgrade_screen",
                                                 "screen upgrade_screen"};
const std::vector<std::string> kMainScreen = {"current_screen Main_Screen", "screen Main_Screen"};

class BottomHudTest : public plumtest::HudBarsFixture {
 protected:
  // The hidden-button test relies on this giving null for an object that is not active.
  engine::GameObject* Named(const std::string& name) { return engine::GameObject::Find(name); }
  engine::Animator* BarAnimator() { return bars.bottomHud->GetComponent<engine::Animator>(); }
  // Past the click lock and the back key's lock-out.
  void Wait() { harness.StepSeconds(0.6); }
  // The back key runs the bar's action, if it has one; else the bottom entry (the exit popup).
  void BackKey() {
    backKey->ExecuteBackKey();
    // The step lets the animator act on the trigger set by the close, so a caller can check the
    // state straight away.
    harness.Step();
  }
};

TEST_F(BottomHudTest, TwoTapsWithinTheClickLockOpenOnlyTheFirstPanel) {
  OpenBars();
  ASSERT_TRUE(Tap(Builder::kUpgradeMenuButton));
  // This tap and the next do reach their buttons, as Tap() returning true demands; it is the bar
  // that drops them.
  ASSERT_TRUE(Tap(Builder::kShopButton));
  ASSERT_TRUE(Tap(Builder::kPowerRainButton));
  EXPECT_TRUE(bars.bottomHud->UpgradeUIIsOpen());
  EXPECT_EQ(shop->shows, 0);
  EXPECT_EQ(powerRain->opened, 0);
  EXPECT_EQ(upgrade->opens, 1);
  EXPECT_EQ(Reports(), kUpgradeOpened) << "one open, one report";

  Wait();
  ASSERT_TRUE(Tap(Builder::kShopButton));
  EXPECT_EQ(shop->shows, 1) << "after 0.5 s the next tap counts";
}

TEST_F(BottomHudTest, OpeningTheUpgradePanelReportsTheSwipedMoneyEachTime) {
  OpenBars();
  // The second round shows that a close leaves the bar ready to open, report and register its back
  // key anew.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(Tap(Builder::kUpgradeMenuButton));
    EXPECT_EQ(Reports(), kUpgradeOpened) << "round " << round;
    EXPECT_EQ(upgrade->opens, round + 1) << "the panel builds itself on OpenUpgradeUIEvent";
    harness.Step();
    EXPECT_TRUE(BarAnimator()->IsInState("Upgrade"));
    BackKey();
    EXPECT_EQ(Reports(), kMainScreen);
    EXPECT_TRUE(BarAnimator()->IsInState("Default"));
    Wait();
  }
}

// Each way out of the upgrade panel: the panel hears CloseBottomUIEvent once (its refreshes end
// there), "Main_Screen" is reported once, and the bar leaves no back-key action behind.
TEST_F(BottomHudTest, EveryWayOutOfTheUpgradePanelClosesItOnceAndReportsTheMainScreen) {
  struct Case {
    const char* path;
    std::function<void()> close;
    int barCloses;      // CloseUpgradeUI called by the bar (the panel's own button closes itself)
    bool shopOpen;      // the path ends in the shop, whose close is then the back key's
  };
  const std::vector<Case> cases = {
      {"close button", [this] { mediator->DispatchEvent<Events::CloseBottomUIEvent>(); }, 0, false},
      {"back key", [this] { BackKey(); }, 1, false},
      {"shop button", [this] { ASSERT_TRUE(Tap(Builder::kShopButton)); }, 1, true},
      {"hard-currency counter", [this] { ASSERT_TRUE(Tap(Builder::kHardCurrencyButton)); }, 1, true},
  };
  // One scene serves all four cases, so the counters run on and each check takes the difference
  // from the values saved before it. In the shop-button case, for example, upgrade->closes goes
  // from 1 to 2.
  OpenBars();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const int closesBefore = upgrade->closes, eventsBefore = upgrade->closeBottomEvents;
    const int shopClosesBefore = shop->closes, exitsBefore = exitPopups;
    ASSERT_TRUE(Tap(Builder::kUpgradeMenuButton));
    EXPECT_EQ(Reports(), kUpgradeOpened);
    Wait();
    c.close();
    EXPECT_EQ(Reports(), kMainScreen);
    EXPECT_EQ(upgrade->closes - closesBefore, c.barCloses);
    EXPECT_EQ(upgrade->closeBottomEvents - eventsBefore, 1);
    EXPECT_FALSE(bars.bottomHud->UpgradeUIIsOpen());
    EXPECT_EQ(shop->open, c.shopOpen);
    Wait();
    if (c.shopOpen) {
      // The path ended in the shop, so this press must close the shop alone. It reports the main
      // screen a second time within the case.
      BackKey();  // the shop's back-key action
      EXPECT_EQ(shop->closes - shopClosesBefore, 1);
      EXPECT_EQ(Reports(), kMainScreen);
      EXPECT_EQ(upgrade->closes - closesBefore, c.barCloses) << "the shop's close leaves the panel alone";
      Wait();
    }
    // With the bar's actions gone, the press falls through to the exit popup. An action left over
    // from the panel would take the press instead and the count would stay at 0.
    BackKey();
    EXPECT_EQ(exitPopups - exitsBefore, 1) << "no action of the bar is left on the back key";
    EXPECT_THAT(Reports(), ElementsAre());
    Wait();
  }
}

TEST_F(BottomHudTest, TheCounterTappedAgainInsideTheShopDoesNotCloseTheUpgradePanelTwice) {
  OpenBars();
  ASSERT_TRUE(Tap(Builder::kUpgradeMenuButton));
  Wait();
  ASSERT_TRUE(Tap(Builder::kHardCurrencyButton));
  // Without this wait the click lock would swallow the second tap, and the test would say nothing
  // about the panel being closed twice.
  Wait();
  // Drops the lines of the opening and of the first close, leaving only what the second tap may
  // cause.
  Reports();
  ASSERT_TRUE(Tap(Builder::kHardCurrencyButton));
  EXPECT_EQ(upgrade->closes, 1);
  EXPECT_EQ(upgrade->closeBottomEvents, 1);
  EXPECT_TRUE(shop->open);
  EXPECT_THAT(Reports(), ElementsAre()) << "no second close of the panel, nothing to report";
  Wait();
  // The first press closes the shop. The next one must reach the exit popup, which shows that two
  // taps left one action.
  BackKey();
  EXPECT_FALSE(shop->open);
  Wait();
  BackKey();
  EXPECT_EQ(exitPopups, 1) << "the second tap's shop action replaced the first, not added to it";
}

TEST_F(BottomHudTest, TheCounterInsideTheClickLockIsIgnoredWholeAndThePanelKeepsItsBackKey) {
  OpenBars();
  ASSERT_TRUE(Tap(Builder::kUpgradeMenuButton));
  Reports();
  ASSERT_TRUE(Tap(Builder::kHardCurrencyButton));  // within 0.5 s
  EXPECT_EQ(shop->shows, 0);
  EXPECT_TRUE(bars.bottomHud->UpgradeUIIsOpen());
  EXPECT_THAT(Reports(), ElementsAre());
  // A trigger set by mistake would show in the animator only after a step, so the state is checked
  // after one.
  harness.Step();
  EXPECT_TRUE(BarAnimator()->IsInState("Upgrade")) << "the bar stays in the upgrade state";
  Wait();
  BackKey();
  EXPECT_EQ(upgrade->closes, 1) << "the back key still closes the panel";
  EXPECT_EQ(exitPopups, 0);
  EXPECT_EQ(Reports(), kMainScreen);
}

TEST_F(BottomHudTest, PowerRainAndLandmarksOpenTheirPanelsAndTheBackKeyClosesThem) {
  struct Case {
    const char* button;
    const char* state;
    std::vector<std::string> reports;
  };
  // The second field is a state name from the bar's animator graph. Landmarks has one line more
  // than power rain: its own event, after the two screen lines.
  const std::vector<Case> cases = {
      {Builder::kPowerRainButton, "PowerRain", {"current_screen power_rain_screen", "screen power_rain_screen"}},
      {Builder::kLandmarksButton, "Landmarks",
       {"current_screen landmarks_screen", "screen landmarks_screen", "event landmarks_menu"}},
  };
  OpenBars();
  int landmarkOpens = 0;
  // No fake panel counts the landmarks openings, so the bar's own event is counted, next to the
  // controller's subscription to it.
  engine::Subscription opened = bars.bottomHud->LandmarksButtonClicked.Add([&] { ++landmarkOpens; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(Tap(c.button));
    EXPECT_EQ(Reports(), c.reports);
    harness.Step();
    EXPECT_TRUE(BarAnimator()->IsInState(c.state));
    Wait();
    BackKey();
    EXPECT_EQ(Reports(), kMainScreen);
    // Still zero in both rounds: the panel's action took the press, and the popup did not.
    EXPECT_EQ(exitPopups, 0);
    Wait();
  }
  EXPECT_EQ(powerRain->opened, 1);
  EXPECT_EQ(landmarkOpens, 1);
  BackKey();
  EXPECT_EQ(exitPopups, 1);
}

TEST_F(BottomHudTest, TheOverseerScreenOpensByEventOverTheShopAndHidesTheLeftHud) {
  OpenBars();
  engine::GameObject* left = Named(Builder::kLeftHud);
  // A part of the left group that hid itself (the quest panel at the last rank) stays hidden.
  engine::GameObject* hiddenPart = engine::GameObject::Create("HiddenPart", left);
  // Switches off the part's own flag, which must survive the hiding and showing of its parent.
  hiddenPart->SetActive(false);
  ASSERT_TRUE(Tap(Builder::kShopButton));
  EXPECT_FALSE(left->ActiveSelf());
  Wait();
  // Sent on the bus and not tapped, while the shop is still open, so the bar has to deal with both
  // screens.
  mediator->DispatchEvent<Events::OpenOverseerCollectionUIEvent>();
  EXPECT_FALSE(shop->open) << "the overseer screen closes the shop first";
  EXPECT_TRUE(overseerScreen->open);
  EXPECT_FALSE(left->ActiveSelf());
  Wait();
  BackKey();
  EXPECT_FALSE(overseerScreen->open);
  // ActiveSelf reads an object's own flag: the group is on again, while the part below it has kept
  // its own off.
  EXPECT_TRUE(left->ActiveSelf());
  EXPECT_FALSE(hiddenPart->ActiveSelf());
  Wait();
  BackKey();
  EXPECT_EQ(exitPopups, 1) << "the close dropped the shop's action too: the shop is closed";
}

TEST_F(BottomHudTest, APanelThatIsNotBuiltHasItsButtonHidden) {
  // Only the overseer and landmarks screens are wired, so the other three buttons must be out of
  // sight from the start.
  OpenBars({.upgrade = false, .shop = false, .overseers = true, .powerRain = false, .landmarks = true});
  EXPECT_FALSE(Named(Builder::kUpgradeMenuButton));
  EXPECT_FALSE(Named(Builder::kShopButton));
  EXPECT_FALSE(Named(Builder::kPowerRainButton));
  EXPECT_TRUE(Named(Builder::kLandmarksButton));
  // Wired later, the button follows.
  bars.bottomHud->SetUpgradePanel(upgrade);
  // SetUpgradePanel alone brings the button back, with no step of the harness in between.
  EXPECT_TRUE(Named(Builder::kUpgradeMenuButton));
  // With no shop the counter does nothing: the left group stays, the back key has no action.
  ASSERT_TRUE(Tap(Builder::kHardCurrencyButton));
  EXPECT_TRUE(Named(Builder::kLeftHud));
  EXPECT_THAT(Reports(), ElementsAre());
  Wait();
  BackKey();
  EXPECT_EQ(exitPopups, 1);
}

}  // namespace
}  // namespace Plumvale2::Hud
