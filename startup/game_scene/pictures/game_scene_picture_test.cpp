// The game scene drawn offscreen and written as PNGs under the build's pictures folder: as a new
// player first sees it, at rest (game_scene.png) and behind a stage transition's white flash
// (game_scene_flash.png); with the HUD bars showing money, hard currency and every panel's button
// (game_scene_hud.png); and a second session on the second stage, the tree with its fruit
// (game_scene_tree.png) and just after a swipe across the branches (game_scene_swipe.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "economy/branch.h"
#include "economy/game_economy_controller.h"
#include "economy/tree_tier.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/event_system.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/picture_test_support.h"
#include "engine/sdl/sdl_window.h"
#include "engine/ui_test_driver.h"
#include "foundation/global_timer.h"
#include "hud/bars/bottom_hud.h"
#include "hud/bars/fake_bottom_panels.h"
#include "hud/bars/hud_bars_builder.h"
#include "startup/game_scene/game_scene_builder.h"
#include "startup/game_scene/game_scene_test_world.h"
#include "tree_view/builder/visual_tree.h"
#include "tree_view/builder/visual_trunk.h"
#include "tree_view/camera_scroller.h"
#include "tree_view/views/visual_branch.h"

namespace Plumvale2::GameSceneBuilder {
namespace {

using plumtest::Near;
using plumtest::Pixel;

constexpr plumtest::PictureSize kPicture{450, 800};
constexpr int kWidth = kPicture.width;
constexpr int kHeight = kPicture.height;
constexpr int kTolerance = 12;

// Light pixels in the lower left corner, where the user id is written.
int LabelInk(const engine::sdl::RgbaImage& frame) {
  return plumtest::CountIf(frame, {8, kHeight - 30, 300, kHeight - 4}, [](Pixel p) { return p[0] > 150; });
}

class GameScenePictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
  }
  ~GameScenePictureTest() override { engine::Screen::SetSize(1080, 1920); }

  const engine::sdl::RgbaImage& Picture(const std::string& name) {
    world.harness.Step();
    plumtest::SavePicture(window, std::filesystem::path(PLUM_PICTURE_DIR) / (name + ".png"), kPicture);
    return window.LastFrame();
  }

  plumtest::GameSceneTestWorld world;
  engine::sdl::SdlWindow window{world.harness.GetRuntime(), kPicture.WindowOptions()};
};

TEST_F(GameScenePictureTest, TheFirstViewShowsTheUserIdAndAStageFlashWhitensTheScreen) {
  // A later launch: the first one plays the intro over the view.
  world.OpenGameSceneAfterTheIntro();
  world.harness.Step(3);
  engine::UiTestDriver ui(&world.harness);
  ASSERT_TRUE(world.signIn->CurrentUser());
  EXPECT_EQ(ui.ReadText(kUserIdLabel), "User ID: " + world.signIn->CurrentUser()->userId);

  const auto& rest = Picture("game_scene");
  EXPECT_FALSE(Near(rest.At(kWidth / 2, kHeight / 2), {255, 255, 255, 255}, kTolerance))
      << "the flash is clear at rest";
  EXPECT_GT(LabelInk(rest), 100) << "the user id is written in the corner";

  world.Named(kCameraScroller)->GetComponent<Fx::CameraScroller>()->UpgradeStage(1);
  world.harness.StepSeconds(0.3);
  const auto& flash = Picture("game_scene_flash");
  EXPECT_TRUE(Near(flash.At(kWidth / 2, kHeight / 2), {255, 255, 255, 255}, kTolerance)) << "white behind the flash";
  EXPECT_TRUE(Near(flash.At(kWidth - 8, kHeight / 2), {255, 255, 255, 255}, kTolerance))
      << "over the whole screen, under the HUD";
}

// Pixels brighter than the bar in a band of rows: the bar's buttons and texts.
int Bright(const engine::sdl::RgbaImage& frame, int fromY, int toY, int fromX = 0, int toX = kWidth) {
  return plumtest::CountIf(frame, {fromX, fromY, toX, toY}, [](Pixel p) { return p[0] > 150 || p[1] > 150; });
}

TEST_F(GameScenePictureTest, TheBarsFrameTheTreeWithMoneyAtTheTopAndTheMenuAtTheBottom) {
  world.OpenGameSceneAfterTheIntro();
  world.harness.Step(3);
  world.wallet->AddCredits(::GameEconomy::GameEconomyController::SCCredit, 1234567, "tree_interactions");
  world.wallet->AddCredits("HC", 150, "shop");
  // Every panel plugged in, so every button of the menu shows; the first overseer won.
  auto* panels = engine::GameObject::Create("Panels");
  auto* bottom = world.Named(Hud::HudBarsBuilder::kBottomHud)->GetComponent<Hud::BottomHud>();
  bottom->SetUpgradePanel(panels->AddComponent<plumtest::FakeUpgradePanel>());
  bottom->SetShop(panels->AddComponent<plumtest::FakeFullScreenMenu>());
  bottom->SetOverseerScreen(panels->AddComponent<plumtest::FakeFullScreenMenu>());
  bottom->SetPowerRainPanel(panels->AddComponent<plumtest::FakePowerRainPanel>());
  bottom->SetLandmarksScreen(engine::GameObject::Create("LandmarksScreen", panels));
  world.overseers->AddOverseerToken(world.overseers->OverseerCollection()->begin()->first, 1);
  // The shop button as it looks once the first branch grows (a new player's is dimmed).
  world.Named(Hud::HudBarsBuilder::kShopButton)->GetComponent<engine::Button>()->SetInteractable(true);
  world.harness.Step();
  engine::UiTestDriver ui(&world.harness);
  EXPECT_EQ(ui.ReadText(Hud::HudBarsBuilder::kMoneyText), "$1.23 M");
  EXPECT_EQ(ui.ReadText(Hud::HudBarsBuilder::kHardCurrencyText), "150");

  const auto& frame = Picture("game_scene_hud");
  EXPECT_FALSE(engine::EventSystem::Current()->IsPointerOverUI({kWidth / 2.0f, kHeight / 2.0f}))
      << "the middle stays the tree's";
  EXPECT_TRUE(Near(frame.At(kWidth / 2, 4), {40, 30, 48, 255}, 30)) << "the top bar";
  EXPECT_GT(Bright(frame, 20, 60, 120, 330), 200) << "the money is written in the top bar";
  EXPECT_GT(Bright(frame, kHeight - 100, kHeight - 40), 2000) << "five buttons in the bottom bar";
}

// A pixel of the kind near `world` (a few pixels around its projection through the main camera).
template <typename Kind>
bool ShowsNear(const engine::sdl::RgbaImage& frame, engine::Vector3 world, Kind kind, int radius = 4) {
  const engine::Vector2 screen = engine::Camera::Main()->WorldToScreen(world);
  const int cx = static_cast<int>(screen.x), cy = kHeight - static_cast<int>(screen.y);
  for (int y = cy - radius; y <= cy + radius; ++y)
    for (int x = cx - radius; x <= cx + radius; ++x)
      if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && kind(frame.At(x, y))) return true;
  return false;
}
// Whether a point of the world is drawn under the interface (the bars, the quest panel), which
// hides it from the player and from these checks.
bool UnderInterface(engine::Vector3 world) {
  engine::EventSystem* events = engine::EventSystem::Current();
  return events != nullptr && events->IsPointerOverUI(engine::Camera::Main()->WorldToScreen(world));
}
bool Bark(Pixel p) { return p[0] > p[1] && p[1] > p[2] && p[0] - p[2] > 50 && p[0] > 100; }
bool Leaf(Pixel p) { return p[1] > p[0] + 20 && p[1] > p[2] + 20 && p[1] > 90; }
bool RedFruit(Pixel p) { return p[0] > 150 && p[0] > p[1] + 70 && p[0] > p[2] + 50; }

// A second session: the first one grew the tree into its second stage with every branch bought,
// and left the money and fruit to gather.
class SecondSessionPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
  }
  ~SecondSessionPictureTest() override { engine::Screen::SetSize(1080, 1920); }

  void PlayFirstSession() {
    world.OpenGameScene();
    world.harness.Step(3);
    world.wallet->AddCredits(::GameEconomy::GameEconomyController::SCCredit, 1e9, "tree_interactions");
    const auto tier = world.economy->GetCurrentTier();
    for (int grows = 0; grows < 10; ++grows) {
      const auto next = world.economy->GetNextBranch();
      if (!next || (tier->CurrentStage == 1 && tier->Stages[1].Level == tier->Stages[1].MaxLevel)) break;
      world.wallet->AddCredits(::GameEconomy::GameEconomyController::SCCredit, -world.economy->GetTreeUpgradeCost(),
                               "grow_tree");
      next->UpgradeItem(1);
      world.economy->UpgradeTree();
      world.harness.StepSeconds(2);
    }
    ASSERT_EQ(tier->CurrentStage, 1);
    world.harness.StepSeconds(20);
    world.QuitGame();
  }

  const engine::sdl::RgbaImage& Picture(const std::string& name) {
    world.harness.Step();
    plumtest::SavePicture(*window, std::filesystem::path(PLUM_PICTURE_DIR) / (name + ".png"), kPicture);
    return window->LastFrame();
  }

  double Held() const {
    double held = 0;
    for (const auto& branch : world.economy->GetActiveBranches()) held += branch->ProducedProfit();
    return held;
  }
  double Money() const { return world.wallet->GetCreditValue(::GameEconomy::GameEconomyController::SCCredit); }

  plumtest::GameSceneTestWorld world;
  std::optional<engine::sdl::SdlWindow> window;
};

TEST_F(SecondSessionPictureTest, TheTreeShowsBarkLeavesAndFruitAndASwipeTakesExactlyTheMoneyHeld) {
  PlayFirstSession();
  world.OpenGameScene();
  window.emplace(world.harness.GetRuntime(), kPicture.WindowOptions());
  world.harness.Step(2);
  const auto tier = world.economy->GetCurrentTier();
  ASSERT_EQ(tier->CurrentStage, 1);
  auto* tree = world.Named(kVisualTree)->GetComponent<Tree::VisualTree>();
  ASSERT_NE(tree, nullptr);
  const auto pieces = tree->Pieces(tier.get());
  ASSERT_EQ(pieces.size(), 2u);

  const auto& first = Picture("game_scene_tree");
  int fruitShown = 0, branches = 0;
  for (const Tree::VisualTrunk* piece : pieces) {
    const engine::GameObject* art = piece->gameObject()->GetChild(0);
    const engine::Vector3 midTrunk = art->GetTransform().TransformPoint({0, 2.4f, 0});
    if (!UnderInterface(midTrunk)) {
      EXPECT_TRUE(ShowsNear(first, midTrunk, Bark)) << "bark mid-trunk";
    }
    for (const auto& handle : piece->Branchs) {
      const Tree::VisualBranch* view = handle.Get();
      ASSERT_NE(view, nullptr);
      ++branches;
      const engine::GameObject* branchArt = view->gameObject()->GetChild(0);
      // A leaf cluster of the bough picture: (196,75) from its socket at (0,150).
      const engine::Vector3 leaf = branchArt->GetTransform().TransformPoint({1.96f, 0.75f, 0});
      if (!UnderInterface(leaf)) {
        EXPECT_TRUE(ShowsNear(first, leaf, Leaf)) << view->gameObject()->Name();
      }
      for (const auto& slot : view->productsSlotsPositions)
        for (const engine::GameObject* fruit : slot->Children())
          if (fruit->ActiveSelf() && fruit->ChildCount() > 0) {
            // The top of the apple's body, below its stem (a status bar may cover its lower half).
            const engine::Vector3 body = fruit->GetChild(0)->GetTransform().TransformPoint({0, -0.36f, 0});
            if (UnderInterface(body)) continue;
            EXPECT_TRUE(ShowsNear(first, body, RedFruit)) << fruit->Name();
            ++fruitShown;
          }
    }
  }
  EXPECT_EQ(branches, 5);
  EXPECT_GT(fruitShown, 0) << "the branches hold fruit";

  // The timers held still while the finger passes, so the branches make nothing meanwhile and
  // what they hold drops only by what the swipe takes.
  auto* timers = engine::GameObject::Find("GlobalTimerObject")->GetComponent<Plumvale2::Timer::GlobalTimer>();
  ASSERT_NE(timers, nullptr);
  timers->SetEnabled(false);
  const double heldBefore = Held();
  const double moneyBefore = Money();
  ASSERT_GT(heldBefore, 0);
  for (const Tree::VisualTrunk* piece : pieces)
    for (const auto& handle : piece->Branchs) {
      // Across the screen at the branch's socket.
      const float y = engine::Camera::Main()->WorldToScreen(handle->gameObject()->GetTransform().Position()).y;
      engine::Input::InjectPointerDown(0, {4, y});
      world.harness.Step();
      for (int step = 1; step <= 6; ++step) {
        engine::Input::InjectPointerMove(0, {4 + (kWidth - 8) * step / 6.0f, y});
        world.harness.Step();
      }
      engine::Input::InjectPointerUp(0, {kWidth - 4.0f, y});
      world.harness.Step();
    }
  world.harness.StepSeconds(0.3);
  const double taken = heldBefore - Held();
  EXPECT_GT(taken, 0) << "the swipe took money";
  EXPECT_DOUBLE_EQ(Money() - moneyBefore, taken) << "the wallet rose by exactly the money taken";
  Picture("game_scene_swipe");
  timers->SetEnabled(true);
}

}  // namespace
}  // namespace Plumvale2::GameSceneBuilder
