/*
 * Checks the right bar through the built HUD: when its arrows are visible and which events their
 * taps send. The fixture's fake economy supplies the tier, and menus are opened by a tap or an
 * event and closed with the back key. A last test calls HudController directly, without a scene.
 */
#include "hud/bars/right_hud.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/game_object.h"
#include "foundation/events/ui_events.h"
#include "hud/bars/hud_bars_fixture.h"
#include "hud/bars/hud_controller.h"
#include "hud/bars/tier_movement.h"

namespace Plumvale2::Hud {
namespace {

namespace Events = UIService::Events;
using Builder = HudBarsBuilder;

class RightHudTest : public plumtest::HudBarsFixture {
 protected:
  // Hidden arrows are inactive objects, which Find is relied on not to return. Both are looked up
  // so that one arrow left behind fails the test.
  static bool ArrowsShown() {
    const bool up = engine::GameObject::Find(Builder::kTierUpButton) != nullptr;
    const bool down = engine::GameObject::Find(Builder::kTierDownButton) != nullptr;
    EXPECT_EQ(up, down) << "the arrows go together";
    return up;
  }
};

TEST_F(RightHudTest, TheArrowsShowPastTheFirstTierAndHideUnderAFullScreenMenu) {
  struct Case {
    int tier;
    bool shown;
  };
  for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
    SCOPED_TRACE("tier " + std::to_string(c.tier));
    // Set before OpenBars, because the bar reads the tier when it starts.
    economy->SetPosition(c.tier, 0);
    OpenBars();
    EXPECT_EQ(ArrowsShown(), c.shown);
    ASSERT_TRUE(Tap(Builder::kShopButton));
    EXPECT_FALSE(ArrowsShown()) << "under the shop";
    harness.StepSeconds(0.6);
    backKey->ExecuteBackKey();
    harness.Step();
    EXPECT_FALSE(shop->open);
    // Tier 0 is the telling case: closing the menu must leave the arrows hidden, while tiers 1 and
    // 2 get them back.
    EXPECT_EQ(ArrowsShown(), c.shown) << "after the shop closed";
    mediator->DispatchEvent<Events::OpenOverseerCollectionUIEvent>();
    // No frame is stepped after the dispatch, so the arrows have to hide within the event itself.
    EXPECT_FALSE(ArrowsShown()) << "under the overseer screen";
    harness.StepSeconds(0.6);
    backKey->ExecuteBackKey();
    harness.Step();
    EXPECT_EQ(ArrowsShown(), c.shown);
    harness.StepSeconds(0.6);
  }
}

TEST_F(RightHudTest, ReachingTheSecondTierShowsTheArrows) {
  OpenBars();
  EXPECT_FALSE(ArrowsShown());
  // The test sets no tier position, so it is the upgrade event that must bring the arrows up.
  economy->RaiseUpgradeTier();
  EXPECT_TRUE(ArrowsShown());
}

TEST_F(RightHudTest, TheArrowsSendTheTierButtonEvents) {
  economy->SetPosition(1, 0);
  OpenBars();
  std::string sent;
  mediator->RegisterEventCallback<Events::ClickTierButtonUpUIEvent>([&](const Events::ClickTierButtonUpUIEvent*) { sent += "up "; });
  mediator->RegisterEventCallback<Events::ClickTierButtonDownUIEvent>(
      [&](const Events::ClickTierButtonDownUIEvent*) { sent += "down "; });
  ASSERT_TRUE(Tap(Builder::kTierUpButton));
  ASSERT_TRUE(Tap(Builder::kTierDownButton));
  // The second tap down shows that repeated taps each send their own event, giving "up down down
  // ".
  ASSERT_TRUE(Tap(Builder::kTierDownButton));
  EXPECT_EQ(sent, "up down down ");
}

TEST(HudControllerTest, AMoveOutsideTheTierMovementsIsRefusedNamingTheDirection) {
  // Init is not called, so the test needs no mediator or other service.
  Controllers::HudController controller(nullptr);
  controller.MoveToTier(TierMovement::Up);  // no scroller: nothing to move
  try {
    // The cast makes a value that no case of the switch handles, which leads to the throw after
    // it.
    controller.MoveToTier(static_cast<TierMovement>(7));
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("direction"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace Plumvale2::Hud
