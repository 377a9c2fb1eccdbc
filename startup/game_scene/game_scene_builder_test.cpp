#include "startup/game_scene/game_scene_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/sound_names.h"
#include "economy/i_game_economy_controller.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/camera_brain.h"
#include "engine/canvas.h"
#include "engine/draw_list.h"
#include "engine/player_prefs.h"
#include "engine/scene_manager.h"
#include "engine/ui_test_driver.h"
#include "engine/virtual_camera.h"
#include "features/ui/feature_screens_builder.h"
#include "startup/game_scene/game_root.h"
#include "startup/game_scene/game_scene_test_world.h"
#include "tree_view/camera_scroller.h"

namespace Plumvale2::GameSceneBuilder {
namespace {

using ::testing::Contains;

std::vector<std::string> RootNames() {
  std::vector<std::string> names;
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene()->RootObjects()) names.push_back(root->Name());
  return names;
}

TEST(GameSceneTest, ANewPlayerOpensTheGameOnTheIntroWithTheFirstStageInView) {
  plumtest::GameSceneTestWorld world;
  world.OpenGameScene();
  ASSERT_TRUE(engine::SceneManager::IsLoaded(kSceneName));
  using Screens = FeaturesUI::FeatureScreensBuilder;
  EXPECT_EQ(RootNames(), (std::vector<std::string>{kGameRoot, kMainCamera, kVirtualCameras, kFlashCanvas,
                                                   kCameraScroller, kWorldCanvas, kPlumvaleUI, Screens::kLandmarksWorld,
                                                   Screens::kRainCanvas, Screens::kPanelsCanvas, kIntroCanvas,
                                                   "BreakingNewsCamera", kUserIdCanvas}))
      << "the start order";
  world.harness.Step(3);

  // The game root: initialised, the intro asked for, nothing of the welcome back.
  EXPECT_TRUE(GameRoot::IsInitialized());
  auto* intro = world.Named("IntroCutscene")->GetComponent<engine::Animator>();
  EXPECT_TRUE(intro->IsInState(GameRoot::cutsceneAnimatorTrigger));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameRoot::FirstSessionPrefsKey, 1), 0);
  EXPECT_EQ(world.ambience->CurrentBGM(), "");
  EXPECT_FALSE(engine::SceneManager::IsLoaded(GameRoot::kWelcomeBackPopup));

  // The cameras: the first stage's view is live; tier cameras rank above the stage cameras.
  auto* main = world.Named(kMainCamera)->GetComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::Main(), main);
  auto* brain = world.Named(kMainCamera)->GetComponent<engine::CameraBrain>();
  ASSERT_NE(brain->ActiveVirtualCamera(), nullptr);
  EXPECT_EQ(brain->ActiveVirtualCamera()->gameObject()->Name(), "StageCamera0");
  EXPECT_EQ(main->gameObject()->GetTransform().Position().y, world.Named("StageCamera0")->GetTransform().Position().y);
  for (int tier = 1; tier <= kTierCameraCount; ++tier) {
    const auto* tierCamera = world.Named(kTierCameraPrefix + std::to_string(tier))->GetComponent<engine::VirtualCamera>();
    for (int stage = 0; stage < kStageCameraCount; ++stage)
      EXPECT_GT(tierCamera->Priority(),
                world.Named(kStageCameraPrefix + std::to_string(stage))->GetComponent<engine::VirtualCamera>()->Priority());
    EXPECT_FALSE(tierCamera->gameObject()->ActiveSelf()) << "tier 0 needs no tier camera";
  }
  auto* scroller = world.Named(kCameraScroller)->GetComponent<Fx::CameraScroller>();
  EXPECT_EQ(scroller->CurrentTier(), 0);

  // The world canvas through the main camera; the news camera over it, drawing nothing yet.
  EXPECT_EQ(world.Named(kWorldCanvas)->GetComponent<engine::Canvas>()->WorldCamera(), main);
  auto* news = world.Named("BreakingNewsCamera")->GetComponent<engine::Camera>();
  EXPECT_EQ(main->Stack(), (std::vector<engine::Camera*>{news}));
  EXPECT_EQ(news->CullingMask(), 0u);

  // The player's id in the corner; the flash is clear and lets taps through.
  engine::UiTestDriver ui(&world.harness);
  ASSERT_TRUE(world.signIn->CurrentUser());
  EXPECT_EQ(ui.ReadText(kUserIdLabel), "User ID: " + world.signIn->CurrentUser()->userId);
  std::vector<std::string> drawn;
  for (const auto& c : engine::DrawList::Build()) drawn.push_back(c.source);
  EXPECT_THAT(drawn, Contains(kUserIdLabel));
  EXPECT_THAT(drawn, ::testing::Not(Contains(kFlashImage)));

  // A stage transition behind the flash.
  scroller->UpgradeStage(1);
  world.harness.StepSeconds(0.1);
  EXPECT_THAT([] {
    std::vector<std::string> names;
    for (const auto& c : engine::DrawList::Build()) names.push_back(c.source);
    return names;
  }(), Contains(kFlashImage));
  world.harness.StepSeconds(3);
  EXPECT_EQ(brain->ActiveVirtualCamera()->gameObject()->Name(), "StageCamera1");
}

TEST(GameSceneTest, ThePowerRainButtonShowsWithTheFirstBranchAndTheLandmarksStandAroundTheTree) {
  using Screens = FeaturesUI::FeatureScreensBuilder;
  plumtest::GameSceneTestWorld world;
  world.OpenGameScene();
  world.harness.Step(2);
  for (const char* name : {Screens::kPowerRainPanel, Screens::kLandmarksPanel, Screens::kRainEffects,
                           Screens::kLandmarksWorld, Screens::kPowerRainButtonView})
    EXPECT_NE(world.Named(name), nullptr) << name;
  EXPECT_FALSE(world.Named(Screens::kPowerRainPanelContent)->ActiveSelf()) << "the panel waits for the bar";
  EXPECT_FALSE(world.Named(Screens::kPowerRainButton)->ActiveSelf()) << "no branch yet";
  plumtest::PanelPlayer player(world);
  ASSERT_TRUE(player.GrowTree());
  world.harness.Step();
  EXPECT_TRUE(world.Named(Screens::kPowerRainButton)->ActiveSelf());
}

TEST(GameSceneTest, TheNextLaunchStartsTheAmbienceAndWelcomesThePlayerBack) {
  plumtest::GameSceneTestWorld world;
  world.OpenGameScene();
  world.harness.Step(3);
  // The player's first growth: the first branch comes alive.
  plumtest::PanelPlayer player(world);
  world.wallet->AddCredits(::GameEconomy::GameEconomyController::SCCredit, 1e6, "tree_interactions");
  ASSERT_TRUE(player.GrowTree());
  world.QuitGame();
  EXPECT_FALSE(GameRoot::IsInitialized()) << "a relaunch starts uninitialised";

  world.OpenGameScene();
  world.harness.Step(3);
  EXPECT_TRUE(GameRoot::IsInitialized());
  EXPECT_EQ(world.ambience->CurrentBGM(), Audio::SoundNames::BGM_GAMEPLAY_LOOP);
  EXPECT_FALSE(world.Named("IntroCutscene")->GetComponent<engine::Animator>()->IsInState(GameRoot::cutsceneAnimatorTrigger));
  ASSERT_TRUE(world.sessionEnd->HasSessionEndState()) << "the quit wrote the record";
  ASSERT_TRUE(world.economy->HasActiveBranch());
  EXPECT_TRUE(engine::SceneManager::IsLoaded(GameRoot::kWelcomeBackPopup));
  EXPECT_FALSE(engine::SceneManager::IsLoaded(GameRoot::kWelcomeBackPopupManagers));
}

}  // namespace
}  // namespace Plumvale2::GameSceneBuilder
