// A little bird crossing the sky (little_bird_flight.png) and the popup its tap opens
// (little_bird_popup.png), drawn offscreen by the SDL backend under the build's pictures folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/png_test_support.h"
#include "engine/screen.h"
#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/sdl_window.h"
#include "engine/ui_test_driver.h"
#include "features/little_bird/little_bird_graphics.h"
#include "features/little_bird/little_bird_popup_scene.h"
#include "features/little_bird/little_bird_spawner.h"
#include "features/little_bird/little_bird_template.h"
#include "features/little_bird/little_bird_test_world.h"
#include "foundation/currency_abbreviator.h"
#include "storage/database_tools.h"

namespace Plumvale2::LittleBird {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// Window pixels per canvas unit: 540 / 1080 = 0.5.
constexpr float kScale = kWidth / 1080.0f;

using Pixel = std::array<std::uint8_t, 4>;

// Compares red, green and blue only; alpha is ignored. The bytes widen to int before the
// subtraction, so a negative difference is handled by abs.
bool Near(Pixel actual, Pixel expected, int tolerance = 12) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(actual[i] - expected[i]) > tolerance) return false;
  return true;
}

// Pixels of the bird's yellow body in a box of `radius` around a window point.
int YellowAround(const engine::sdl::RgbaImage& frame, int cx, int cy, int radius) {
  int yellow = 0;
  // The box is clipped to the window, so a point near an edge does not read outside the frame. A
  // radius of 40 covers at most 80 by 80 pixels.
  for (int y = std::max(0, cy - radius); y < std::min(kHeight, cy + radius); ++y)
    for (int x = std::max(0, cx - radius); x < std::min(kWidth, cx + radius); ++x) {
      const Pixel p = frame.At(x, y);
      // Yellow means strong red, fair green and little blue; the blue limit is what keeps white
      // pixels out.
      if (p[0] > 220 && p[1] > 140 && p[2] < 110) ++yellow;
    }
  return yellow;
}

// Canvas coordinates start at the window's centre: Column(-440) is 270 - 220 = 50.
int Column(float canvasX) { return static_cast<int>(std::lround(kWidth / 2.0f + canvasX * kScale)); }
// Canvas y runs up while rows run down, hence the minus: Row(-560) is 480 + 280 = 760.
int Row(float canvasY) { return static_cast<int>(std::lround(kHeight / 2.0f - canvasY * kScale)); }

class LittleBirdPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
  }
  ~LittleBirdPictureTest() override {
    // The window was built on the world's runtime, so it goes while the world is still alive. The
    // screen size is then put back for tests that follow in the same process.
    window.reset();
    engine::Screen::SetSize(1080, 1920);
  }

  // Steps one frame, saves it, and decodes the saved file to check that it is a PNG of the
  // window's size. The pixels returned are the window's own last frame, so examine them before
  // stepping again.
  const engine::sdl::RgbaImage& Picture(const std::string& name) {
    world.harness.Step();
    const std::filesystem::path folder = PLUM_PICTURE_DIR;
    std::filesystem::create_directories(folder);
    const auto path = folder / (name + ".png");
    EXPECT_TRUE(window->SaveLastFrame(path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto decoded = engine::test_support::DecodePng(bytes);
    EXPECT_TRUE(decoded && decoded->width == kWidth && decoded->height == kHeight) << path;
    return window->LastFrame();
  }

  plumtest::LittleBirdTestWorld world;
  std::unique_ptr<engine::sdl::SdlWindow> window;
};

TEST_F(LittleBirdPictureTest, ABirdInFlightAndThePopupItsTapOpens) {
  window = std::make_unique<engine::sdl::SdlWindow>(
      world.harness.GetRuntime(), engine::sdl::SdlWindow::Options{.width = kWidth, .height = kHeight, .keepLastFrame = true});
  world.GrowToActiveBranches(2);
  Configs::LittleBirdConfig config;
  config.BirdDefaultRewardMultiplier = 2;
  config.VideoAdMultiplier = 3;
  config.HardCurrencyAdReward = 5;
  LittleBirdPopupScene::Register(world.Services(), config);
  LittleBirdTemplate::Register(world.Services(), world.random);
  engine::GameObject* go = engine::GameObject::Create("LittleBirdSpawner");
  go->GetTransform().SetPosition({-6, 3, 0});
  auto* spawner = go->AddComponent<LittleBirdSpawner>(world.Services(), config, world.random);
  world.harness.Step();
  spawner->SpawnBird();
  // 0.45 of the flight is 3.6 seconds, in which the clip carries the bird 6.75 of its 15 units to
  // the right, from beyond the left edge into view.
  world.harness.StepSeconds(LittleBirdTemplate::kFlightSeconds * 0.45);

  // The spawner's first child is the template's root, and the root's first child is the bird that
  // the clip moves.
  engine::GameObject* bird = go->Children().front()->Children().front();
  const engine::Vector2 onScreen = world.ScreenOf(bird->GetTransform().Position());
  const auto& flight = Picture("little_bird_flight");
  // Window rows run down; the screen's y runs up.
  const int cx = static_cast<int>(onScreen.x * kWidth / engine::Screen::Width());
  const int cy = kHeight - static_cast<int>(onScreen.y * kHeight / engine::Screen::Height());
  EXPECT_GT(YellowAround(flight, cx, cy, 40), 300) << "the bird's body at (" << cx << ", " << cy << ")";
  // A control: if the sky or scenery also passed as yellow, the count above would prove nothing.
  EXPECT_EQ(YellowAround(flight, 60, 900, 40), 0) << "nothing yellow far from it";

  // Read before the tap, while the bird is known to exist. It may carry either currency, and the
  // expected text at the end depends on which.
  const bool isHc = bird->GetComponent<LittleBirdGraphics>()->IsHc();
  // Press and release at one point with a frame between them, so the input is seen as a tap; the
  // popup then gets 0.3 seconds to appear.
  engine::Input::InjectPointerDown(0, onScreen);
  world.harness.Step();
  engine::Input::InjectPointerUp(0, onScreen);
  world.harness.StepSeconds(0.3);
  const auto& popup = Picture("little_bird_popup");
  EXPECT_TRUE(Near(popup.At(Column(-440), Row(-560)), {252, 244, 224, 255}, 20)) << "the panel's corner";
  EXPECT_TRUE(Near(popup.At(Column(0), Row(-310)), {245, 166, 35, 255}, 30)) << "the video button";
  EXPECT_GT(YellowAround(popup, Column(0), Row(270), 60), 300) << "the bird above the reward";
  engine::UiTestDriver ui(&world.harness);
  // Gems must show the configured 5; coins must show the economy's reward for multipliers 2 and 3,
  // abbreviated.
  EXPECT_EQ(ui.ReadText(isHc ? LittleBirdPopupScene::kAmountHC : LittleBirdPopupScene::kAmountSC),
            isHc ? "5" : Utils::CurrencyAbbreviator::Abbreviate(world.economy->GetBirdSoftCurrencyReward(2, 3)));
  window.reset();
  KorvixGames::Database::DatabaseTools::ShutdownAll();
}

}  // namespace
}  // namespace Plumvale2::LittleBird
