// The player reaches every branch while the upgrade panel is open: at every stage of every tier,
// each branch's upgrade button and the grow button show whole between the top bar and the panel's
// own controls (the swipe card, the quantity and close buttons), and within the screen's width.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "economy/game_economy_controller.h"
#include "economy/tree_tier.h"
#include "engine/camera_brain.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/screen.h"
#include "engine/ui_test_driver.h"
#include "foundation/events/ui_events.h"
#include "foundation/game_services.h"
#include "foundation/i_ui_mediator.h"
#include "hud/bars/hud_bars_builder.h"
#include "hud/upgrade/upgrade_panel_builder.h"
#include "startup/game_scene/game_scene_builder.h"
#include "startup/game_scene/game_scene_test_world.h"
#include "tree_view/camera_scroller.h"

namespace Plumvale2::GameSceneBuilder {
namespace {

using Panel = GameEconomy::UI::UpgradePanelBuilder;

engine::Rect ScreenRectOf(const std::string& name) {
  engine::GameObject* go = plumtest::GameSceneTestWorld::Named(name);
  if (go == nullptr) {
    ADD_FAILURE() << "no " << name;
    return {};
  }
  return engine::RectTransform::Of(go)->ScreenRect();
}

TEST(GameSceneUpgradeReachTest, EveryButtonOfThePanelShowsBetweenTheTopBarAndThePanelsControls) {
  plumtest::GameSceneTestWorld world;
  world.OpenGameSceneAfterTheIntro();
  world.harness.Step(3);
  world.wallet->AddCredits(::GameEconomy::GameEconomyController::SCCredit, 1e30, "tree_interactions");
  auto& mediator = ServiceLocator::GameServices::Require<UIService::IUIMediator>();
  auto* scroller = world.Named(kCameraScroller)->GetComponent<Fx::CameraScroller>();
  auto* brain = world.Named(kMainCamera)->GetComponent<engine::CameraBrain>();
  engine::UiTestDriver ui(&world.harness);

  int views = 0;
  // Grown as the panel grows it, so the branches keep the views the visual tree bound to them.
  for (auto next = world.economy->GetNextBranch(); next != nullptr; next = world.economy->GetNextBranch()) {
    next->UpgradeItem(1);
    world.economy->UpgradeTree();
    world.harness.StepSeconds(kUpgradeTreeOnCameraDelay + kFinishAfterUpgradeDelay + 0.5);
    while (scroller->CurrentTier() < world.economy->GetCurrentTierIndex()) scroller->MoveToNextTier();
    world.harness.Step(2);
    for (int frame = 0; frame < 600 && brain->IsBlending(); ++frame) world.harness.Step();  // the view settles
    ASSERT_FALSE(brain->IsBlending());
    const int tier = world.economy->GetCurrentTierIndex();
    const auto branches = world.economy->GetTierActiveBranches(tier);
    if (branches.empty()) continue;  // a new tier waits for its first branch

    mediator.DispatchEvent<UIService::Events::OpenUpgradeUIEvent>();
    world.harness.Step(2);
    const float panelTop = std::max({ScreenRectOf(Panel::kTouchCard).YMax(), ScreenRectOf(Panel::kMultiplierButton).YMax(),
                                     ScreenRectOf(Panel::kCloseButton).YMax()});
    const float topBarBottom = ScreenRectOf(Hud::HudBarsBuilder::kTopHud).y;
    std::vector<std::string> buttons{Panel::kGrowTreeButton};
    for (const auto& branch : branches) buttons.push_back(Panel::kUpgradeButtonPrefix + branch->Name());
    for (const std::string& name : buttons) {
      const engine::Rect at = ScreenRectOf(name);
      SCOPED_TRACE(name + " at tier " + std::to_string(tier) + ", stage " +
                   std::to_string(world.economy->GetCurrentTier()->CurrentStage));
      EXPECT_GE(at.y, panelTop) << "under the panel's controls or the bottom bar";
      EXPECT_LE(at.YMax(), topBarBottom) << "under the top bar";
      EXPECT_GE(at.x, 0);
      EXPECT_LE(at.XMax(), static_cast<float>(engine::Screen::Width()));
    }
    ++views;
    ASSERT_TRUE(ui.ClickButton(Panel::kCloseButton));
    world.harness.Step(2);
  }
  EXPECT_EQ(world.economy->GetCurrentTierIndex(), 2) << "the test grew the whole tree";
  EXPECT_GT(views, 0);
}

}  // namespace
}  // namespace Plumvale2::GameSceneBuilder
