/*
 * Runs the scroller against a fake economy and a rig of four stage cameras and two tier cameras.
 * Build sets the economy's position, wires the rig and steps once so that Start runs; the tests
 * then call the scroller and read which cameras are on. The fixed flash lasts 0.3 seconds in all,
 * which is what the step times are chosen around. The tests call the Upgrade methods themselves
 * after changing the economy.
 */
#include "tree_view/camera_scroller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/fake_game_economy_controller.h"
#include "economy/i_game_economy_controller.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log_capture.h"
#include "engine/test_harness.h"
#include "foundation/game_services.h"
#include "storage/test_environment.h"
#include "tree_view/i_fx_config_provider.h"
#include "tree_view/tier_transition_animation_config.h"

namespace Plumvale2::Fx {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A flash of 0.1 s in, 0.1 s white, 0.1 s out to 0.2.
class FixedFxConfig final : public IFxConfigProvider {
 public:
  // The configuration is filled while still mutable and then kept as a pointer to const, the form
  // in which the interface returns it.
  FixedFxConfig() {
    auto c = std::make_shared<::Plumvale2::Fx::TierTransitionAnimationConfig>();
    c->FlashInDuration = 0.1f;
    c->FlashInInterval = 0.1f;
    c->FlashOutDuration = 0.1f;
    c->FlashOutFadeTarget = 0.2f;
    config = c;
  }
  std::shared_ptr<const ::Plumvale2::Fx::TierTransitionAnimationConfig> TierTransitionAnimationConfig() const override {
    return config;
  }
  void Init() override {}
  void Reset() override {}
  std::shared_ptr<const ::Plumvale2::Fx::TierTransitionAnimationConfig> config;
};

class CameraScrollerTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so the fake economy already exists. Both
  // services have to be registered before Build, because the scroller looks them up in Start.
  CameraScrollerTest() {
    ServiceLocator::GameServices::RegisterService<GameEconomy::IGameEconomyController>(economy);
    ServiceLocator::GameServices::RegisterService<IFxConfigProvider>(std::make_shared<FixedFxConfig>());
  }

  // The scene's rig: four stage cameras and two tier cameras, all off; the flash on a canvas.
  void Build(int tier, int stage) {
    // The position is set first, since Start reads it only once.
    economy->SetPosition(tier, stage);
    std::vector<engine::VirtualCamera*> stages, tiers;
    for (int i = 0; i < 4; ++i) stages.push_back(Camera("StageCamera" + std::to_string(i)));
    for (int i = 1; i <= 2; ++i) tiers.push_back(Camera("TierCamera" + std::to_string(i)));
    auto* canvas = engine::GameObject::Create("FlashCanvas");
    canvas->AddComponent<engine::Canvas>();
    flash = engine::GameObject::Create("Flash", canvas)->AddComponent<engine::Image>();
    // Fully transparent at the start, so the alpha measured later comes from the flash.
    flash->SetColor({1, 1, 1, 0});
    scroller = engine::GameObject::Create("CameraScroller")->AddComponent<CameraScroller>();
    scroller->SetVirtualCameras(stages);
    scroller->SetTierVirtualCameras(tiers);
    scroller->SetFlashSprite(flash);
    // The first step runs Start, which needs the cameras and the sprite wired above.
    harness.Step();
  }
  static engine::VirtualCamera* Camera(const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    auto* camera = go->AddComponent<engine::VirtualCamera>();
    // Cameras begin switched off, so one that is on was switched on by the scroller.
    go->SetActive(false);
    return camera;
  }
  // The names of the cameras switched on, stage cameras first.
  static std::vector<std::string> On() {
    // Find does not return inactive objects, so a hit means that the camera is on. The fixed order
    // of names lets the tests compare whole lists.
    std::vector<std::string> on;
    for (const char* name : {"StageCamera0", "StageCamera1", "StageCamera2", "StageCamera3", "TierCamera1",
                             "TierCamera2"})
      if (engine::GameObject::Find(name) != nullptr) on.emplace_back(name);
    return on;
  }

  plumtest::TestEnvironment env;
  engine::TestHarness harness;
  std::shared_ptr<plumtest::FakeGameEconomyController> economy =
      std::make_shared<plumtest::FakeGameEconomyController>();
  engine::Image* flash = nullptr;
  CameraScroller* scroller = nullptr;
};

// An economy position and the cameras that must be on after Start, in the order On lists them.
struct StartCase {
  int tier, stage;
  std::vector<std::string> on;
};

class CameraScrollerStartTest : public CameraScrollerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(CameraScrollerStartTest, SwitchesOnTheStageCameraAndTheTierCamerasUpToTheCurrentTier) {
  Build(GetParam().tier, GetParam().stage);
  EXPECT_THAT(On(), ElementsAreArray(GetParam().on));
  EXPECT_EQ(scroller->CurrentTier(), GetParam().tier);
}

// Tier 0 shows the camera of its own stage. Tier 1 at stage 0 and tier 2 at stage 2 both show
// stage camera 3, so the stage number no longer counts there.
INSTANTIATE_TEST_SUITE_P(Positions, CameraScrollerStartTest,
                         ::testing::Values(StartCase{0, 1, {"StageCamera1"}}, StartCase{0, 3, {"StageCamera3"}},
                                           StartCase{1, 0, {"StageCamera3", "TierCamera1"}},
                                           // stage camera 3 for any later tier
                                           StartCase{2, 2, {"StageCamera3", "TierCamera1", "TierCamera2"}}));

TEST_F(CameraScrollerTest, TheButtonsStopAtTierZeroAndAtTheHighestTierReached) {
  Build(2, 0);
  // The view is already on tier 2, the economy's current one, so the call returns before touching
  // a camera.
  scroller->MoveToNextTier();
  EXPECT_EQ(scroller->CurrentTier(), 2) << "up on the highest tier reached does nothing";
  EXPECT_THAT(On(), ElementsAre("StageCamera3", "TierCamera1", "TierCamera2"));
  scroller->MoveToPreviousTier();
  scroller->MoveToPreviousTier();
  EXPECT_EQ(scroller->CurrentTier(), 0);
  // Moving between tiers switches tier cameras only; the stage camera chosen in Start stays on.
  EXPECT_THAT(On(), ElementsAre("StageCamera3"));
  scroller->MoveToPreviousTier();
  EXPECT_EQ(scroller->CurrentTier(), 0) << "down on tier 0 does nothing";
  scroller->MoveToNextTier();
  EXPECT_EQ(scroller->CurrentTier(), 1);
  EXPECT_THAT(On(), ElementsAre("StageCamera3", "TierCamera1"));
}

TEST_F(CameraScrollerTest, AStageTransitionFlashesWhiteAndThenSwitchesOnTheNewStageCamera) {
  Build(0, 1);
  economy->RaiseUpgradeStage(2);
  scroller->UpgradeStage(2);
  // The fade-in takes 0.1 seconds, so the sprite is at full white here and the pause before the
  // fade-out begins.
  harness.StepSeconds(0.1);
  EXPECT_TRUE(scroller->IsFlashing());
  EXPECT_NEAR(flash->GetColor().a, 1, 1e-3f) << "white";
  EXPECT_THAT(On(), ElementsAre("StageCamera1")) << "the view changes only behind the flash's end";
  // That makes 0.35 seconds in total, past the flash's 0.3, so its completion has switched the
  // camera.
  harness.StepSeconds(0.25);
  EXPECT_FALSE(scroller->IsFlashing());
  EXPECT_NEAR(flash->GetColor().a, 0.2f, 1e-3f) << "faded back to the target";
  EXPECT_THAT(On(), ElementsAre("StageCamera1", "StageCamera2")) << "earlier stage cameras stay on";
  EXPECT_EQ(scroller->Camera()->gameObject()->Name(), "StageCamera2");
}

TEST_F(CameraScrollerTest, ATierTransitionMovesUpFromTheTierLookedAt) {
  Build(2, 0);
  // The view goes down to tier 0 while the economy stays at tier 2 and then rises. The upgrade
  // must lead to tier 1, one above the view, and not to the economy's tier.
  scroller->MoveToPreviousTier();
  scroller->MoveToPreviousTier();
  economy->RaiseUpgradeTier();
  scroller->UpgradeTier();
  EXPECT_EQ(scroller->CurrentTier(), 0) << "not before the flash";
  // Longer than the whole flash of 0.3 seconds.
  harness.StepSeconds(0.4);
  EXPECT_EQ(scroller->CurrentTier(), 1);
  EXPECT_THAT(On(), ElementsAre("StageCamera3", "TierCamera1"));
}

TEST_F(CameraScrollerTest, AStageWithoutACameraIsLoggedAndTheViewKept) {
  Build(0, 3);
  engine::LogCapture log;
  // The rig has stage cameras 0 to 3, so 4 is the first index past the end. The error comes only
  // after the flash, when the switch is tried.
  scroller->UpgradeStage(4);
  harness.StepSeconds(0.4);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "stage 4 has no camera"));
  EXPECT_THAT(On(), ElementsAre("StageCamera3"));
  EXPECT_EQ(scroller->Camera()->gameObject()->Name(), "StageCamera3");
  // A negative stage tests the lower bound; it must not reach the vector as an index.
  scroller->UpgradeStage(-1);
  harness.StepSeconds(0.4);
  EXPECT_EQ(scroller->Camera()->gameObject()->Name(), "StageCamera3");
}

}  // namespace
}  // namespace Plumvale2::Fx
