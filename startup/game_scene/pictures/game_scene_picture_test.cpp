// The game scene as a new player first sees it, drawn offscreen and written as PNGs under the
// build's pictures folder: at rest (game_scene.png), behind a stage transition's white flash
// (game_scene_flash.png), and with the HUD bars showing money, hard currency and every panel's
// button (game_scene_hud.png).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/png_test_support.h"
#include "engine/screen.h"
#include "engine/sdl/sdl_window.h"
#include "engine/ui_test_driver.h"
#include "economy/game_economy_controller.h"
#include "hud/bars/bottom_hud.h"
#include "hud/bars/fake_bottom_panels.h"
#include "hud/bars/hud_bars_builder.h"
#include "startup/game_scene/game_scene_builder.h"
#include "startup/game_scene/game_scene_test_world.h"
#include "tree_view/camera_scroller.h"

namespace Plumvale2::GameSceneBuilder {
namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 800;

using Pixel = std::array<std::uint8_t, 4>;

bool Near(Pixel actual, Pixel expected, int tolerance = 12) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(actual[i] - expected[i]) > tolerance) return false;
  return true;
}

// Light pixels in the lower left corner, where the user id is written.
int LabelInk(const engine::sdl::RgbaImage& frame) {
  int ink = 0;
  for (int y = kHeight - 30; y < kHeight - 4; ++y)
    for (int x = 8; x < 300; ++x)
      if (frame.At(x, y)[0] > 150) ++ink;
  return ink;
}

class GameScenePictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  }
  ~GameScenePictureTest() override { engine::Screen::SetSize(1080, 1920); }

  const engine::sdl::RgbaImage& Picture(const std::string& name) {
    world.harness.Step();
    const std::filesystem::path folder = PLUM_PICTURE_DIR;
    std::filesystem::create_directories(folder);
    const auto path = folder / (name + ".png");
    EXPECT_TRUE(window.SaveLastFrame(path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto decoded = engine::test_support::DecodePng(bytes);
    EXPECT_TRUE(decoded && decoded->width == kWidth && decoded->height == kHeight) << path;
    return window.LastFrame();
  }

  plumtest::GameSceneTestWorld world;
  engine::sdl::SdlWindow window{world.harness.GetRuntime(), {.width = kWidth, .height = kHeight, .keepLastFrame = true}};
};

TEST_F(GameScenePictureTest, TheFirstViewShowsTheUserIdAndAStageFlashWhitensTheScreen) {
  // A later launch: the first one plays the intro over the view.
  world.OpenGameSceneAfterTheIntro();
  world.harness.Step(3);
  engine::UiTestDriver ui(&world.harness);
  ASSERT_TRUE(world.signIn->CurrentUser());
  EXPECT_EQ(ui.ReadText(kUserIdLabel), "User ID: " + world.signIn->CurrentUser()->userId);

  const auto& rest = Picture("game_scene");
  EXPECT_TRUE(Near(rest.At(kWidth / 2, kHeight / 2), {52, 28, 64, 255})) << "nothing covers the view at rest";
  EXPECT_GT(LabelInk(rest), 100) << "the user id is written in the corner";

  world.Named(kCameraScroller)->GetComponent<Fx::CameraScroller>()->UpgradeStage(1);
  world.harness.StepSeconds(0.3);
  const auto& flash = Picture("game_scene_flash");
  EXPECT_TRUE(Near(flash.At(kWidth / 2, kHeight / 2), {255, 255, 255, 255})) << "white behind the flash";
  EXPECT_TRUE(Near(flash.At(kWidth - 8, kHeight / 2), {255, 255, 255, 255})) << "over the whole screen, under the HUD";
}

// Pixels brighter than the bar in a band of rows: the bar's buttons and texts.
int Bright(const engine::sdl::RgbaImage& frame, int fromY, int toY, int fromX = 0, int toX = kWidth) {
  int ink = 0;
  for (int y = fromY; y < toY; ++y)
    for (int x = fromX; x < toX; ++x)
      if (frame.At(x, y)[0] > 150 || frame.At(x, y)[1] > 150) ++ink;
  return ink;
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
  EXPECT_TRUE(Near(frame.At(kWidth / 2, kHeight / 2), {52, 28, 64, 255})) << "the middle stays the tree's";
  EXPECT_TRUE(Near(frame.At(kWidth / 2, 4), {40, 30, 48, 255}, 30)) << "the top bar";
  EXPECT_GT(Bright(frame, 20, 60, 120, 330), 200) << "the money is written in the top bar";
  EXPECT_GT(Bright(frame, kHeight - 100, kHeight - 40), 2000) << "five buttons in the bottom bar";
}

}  // namespace
}  // namespace Plumvale2::GameSceneBuilder
