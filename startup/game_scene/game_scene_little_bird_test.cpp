// The little bird in the game scene as a player meets it: with two branches and a video ready a
// bird flies by, the player taps it and takes the reward.

#include <gtest/gtest.h>

#include "economy/economy_startup_test_world.h"
#include "economy/game_economy_controller.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui_test_driver.h"
#include "features/little_bird/little_bird_config.h"
#include "features/little_bird/little_bird_graphics.h"
#include "features/little_bird/little_bird_popup_scene.h"
#include "features/little_bird/little_bird_services.h"
#include "features/little_bird/little_bird_template.h"
#include "foundation/fake_analytics_system.h"
#include "startup/game_scene/game_scene_test_world.h"

namespace Plumvale2::GameSceneBuilder {
namespace {

engine::GameObject* FlyingBird() {
  return plumtest::GameSceneTestWorld::Named(LittleBird::LittleBirdTemplate::kBird);
}

TEST(GameSceneLittleBirdTest, ABirdFliesByThePlayerTapsItAndTakesTheReward) {
  plumtest::GameSceneTestWorld world;
  world.OpenGameSceneAfterTheIntro();
  LittleBird::LittleBirdPopupScene::Register(LittleBird::LittleBirdServices::FromLocator());
  const auto config = LittleBird::Configs::LittleBirdConfig::Load();
  ASSERT_TRUE(config.has_value());

  // Two branches grow; the ads stand-in has a video.
  plumtest::PanelPlayer player(world);
  while (world.economy->GetActiveBranches().size() < 2) {
    world.wallet->AddCredits(::GameEconomy::GameEconomyController::SCCredit, world.economy->GetTreeUpgradeCost(), "test");
    ASSERT_TRUE(player.GrowTree());
  }

  // The first bird comes after one gap of game time, from beside the screen, and flies into view.
  world.harness.StepSeconds(config->GapBetweenBirds - 1);
  EXPECT_EQ(FlyingBird(), nullptr);
  world.harness.StepSeconds(2);
  engine::GameObject* bird = FlyingBird();
  ASSERT_NE(bird, nullptr);
  world.harness.StepSeconds(2);
  const bool isHc = bird->GetComponent<LittleBird::LittleBirdGraphics>()->IsHc();

  const char* credit = isHc ? ::GameEconomy::GameEconomyController::HCCredit : ::GameEconomy::GameEconomyController::SCCredit;
  const double before = world.wallet->GetCreditValue(credit);
  const engine::Vector2 at = engine::Camera::Main()->WorldToScreenPoint(bird->GetTransform().Position()).XY();
  engine::Input::InjectPointerDown(0, at);
  world.harness.Step();
  engine::Input::InjectPointerUp(0, at);
  world.harness.Step(2);
  EXPECT_EQ(FlyingBird(), nullptr);
  ASSERT_TRUE(engine::SceneManager::IsLoaded(LittleBird::LittleBirdPopupScene::kSceneName));

  // The OK button pays the plain reward: exactly what the economy's bird operation says.
  const double expected =
      isHc ? config->HardCurrencyRewardWithoutAd
           : world.economy->GetBirdSoftCurrencyReward(config->BirdDefaultRewardMultiplier, 1);
  engine::UiTestDriver ui(&world.harness);
  ASSERT_TRUE(ui.ClickButton(LittleBird::LittleBirdPopupScene::kOkButton));
  world.harness.StepSeconds(LittleBird::LittleBirdPopupScene::kOutSeconds + 0.2);
  EXPECT_FALSE(engine::SceneManager::IsLoaded(LittleBird::LittleBirdPopupScene::kSceneName));
  EXPECT_GT(expected, 0);
  EXPECT_EQ(world.wallet->GetCreditValue(credit), before + expected);
  int clicked = 0, collected = 0;
  for (const auto& call : *world.calls) {
    if (call.operation != "SendEvent") continue;
    clicked += call.name == "lilbird_clicked";
    collected += call.name == "lilbird_collected";
  }
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(collected, 1);
}

}  // namespace
}  // namespace Plumvale2::GameSceneBuilder
