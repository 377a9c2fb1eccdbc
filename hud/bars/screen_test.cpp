/*
 * Checks two components on bare objects, without opening the bars: Screen through the analytics
 * journal, and BaseButton through the calls its animator recorded.
 */
#include "hud/bars/screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/animator_controller.h"
#include "engine/game_object.h"
#include "hud/bars/base_button.h"
#include "hud/bars/hud_bars_fixture.h"

namespace Plumvale2::Popups {
namespace {

using ::testing::ElementsAre;

class ScreenTest : public plumtest::HudBarsFixture {};

TEST_F(ScreenTest, AScreenReportsItselfWhenShownAgainButNotAtItsFirstShowing) {
  engine::GameObject* popup = engine::GameObject::Create("Popup");
  popup->AddComponent<Screen>("ShopScreen");
  // This frame runs Start; until then the screen has no analytics to report to.
  harness.Step();
  EXPECT_THAT(Reports(), ElementsAre()) << "the first enabling comes before the start";
  for (int again = 0; again < 2; ++again) {
    // Switching the object off and on enables the component again at once, so no frame is stepped.
    // Reports empties the journal, so each round must yield exactly its own two lines.
    popup->SetActive(false);
    popup->SetActive(true);
    EXPECT_THAT(Reports(), ElementsAre("current_screen ShopScreen", "screen ShopScreen"));
  }
}

TEST_F(ScreenTest, AButtonThatStartsDisabledTellsItsAnimator) {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddParameter(Hud::BaseButton::Disabled, engine::AnimatorParameterType::Trigger);
  // The false case matters too: it fails if the button sets the trigger regardless of its flag.
  for (const bool startDisabled : {true, false}) {
    engine::GameObject* go = engine::GameObject::Create("Button");
    auto* animator = go->AddComponent<engine::Animator>(controller);
    go->AddComponent<Hud::BaseButton>(animator, startDisabled);
    harness.Step();
    EXPECT_EQ(animator->Calls().size(), startDisabled ? 1u : 0u);
    if (startDisabled) {
      EXPECT_EQ(animator->Calls().front().parameter, Hud::BaseButton::Disabled);
    }
  }
}

}  // namespace
}  // namespace Plumvale2::Popups
