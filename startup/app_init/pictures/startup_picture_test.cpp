// The start-up scene's splash and the error screen as a player sees them, drawn offscreen and
// written as PNGs beside the test binary (startup_splash.png, startup_error.png).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/png_test_support.h"
#include "engine/scene_manager.h"
#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/sdl_window.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "startup/app_init/app_initializer.h"
#include "startup/app_init/startup_error_screen.h"
#include "startup/app_init/startup_scene.h"

namespace Plumvale2 {
namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 800;
constexpr float kScale = kWidth / 1080.0f;  // window pixels per canvas unit

using Pixel = std::array<std::uint8_t, 4>;

bool Near(Pixel actual, Pixel expected, int tolerance = 12) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(actual[i] - expected[i]) > tolerance) return false;
  return true;
}

int Row(float canvasY) { return static_cast<int>(std::lround(kHeight / 2.0f - canvasY * kScale)); }

// Light pixels in a band of rows around `canvasY`: the glyphs of a white text line.
int InkIn(const engine::sdl::RgbaImage& frame, float canvasY) {
  int ink = 0;
  for (int y = Row(canvasY) - 10; y <= Row(canvasY) + 10; ++y)
    for (int x = 20; x < kWidth - 20; ++x)
      if (frame.At(x, y)[0] > 200 && frame.At(x, y)[1] > 200) ++ink;
  return ink;
}

class StartupPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
  }

  const engine::sdl::RgbaImage& Picture(const std::string& file) {
    harness.Step();
    const std::filesystem::path path = std::filesystem::current_path() / file;
    EXPECT_TRUE(window.SaveLastFrame(path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto decoded = engine::test_support::DecodePng(bytes);
    EXPECT_TRUE(decoded && decoded->width == kWidth && decoded->height == kHeight) << path;
    return window.LastFrame();
  }

  engine::TestHarness harness;
  engine::sdl::SdlWindow window{harness.GetRuntime(), {.width = kWidth, .height = kHeight, .keepLastFrame = true}};
  engine::UiTestDriver ui{&harness};
};

TEST_F(StartupPictureTest, TheSplashShowsTheGamesNameWhileItLoads) {
  StartupScene::Register(nullptr);
  engine::SceneManager::LoadScene(StartupScene::kSceneName);
  harness.Step();
  const auto& frame = Picture("startup_splash.png");
  EXPECT_EQ(ui.ReadText(StartupScene::kSplashTitle), "Plumvale 2");
  EXPECT_EQ(ui.ReadText(StartupScene::kSplashStatus), "Loading...");
  EXPECT_TRUE(Near(frame.At(8, 8), {46, 92, 52, 255})) << "the splash's green fills the screen";
  EXPECT_GT(InkIn(frame, 200), 200) << "the title is drawn";
  EXPECT_GT(InkIn(frame, -200), 50) << "the loading line is drawn";
}

TEST_F(StartupPictureTest, TheErrorScreenNamesTheStepAndTheCauseAndOffersQuit) {
  StartupErrorScreen::Show(
      {"A7: audio service and ambience (SoundConfig)",
       "Could not find any SoundConfig. Create a config asset at the resources folder."});
  const auto& frame = Picture("startup_error.png");
  EXPECT_EQ(ui.ReadText(StartupErrorScreen::kTitleText), "Plumvale 2 could not start");
  EXPECT_EQ(ui.ReadText(StartupErrorScreen::kStepText), "A7: audio service and ambience (SoundConfig)");
  EXPECT_TRUE(Near(frame.At(8, 8), {60, 24, 24, 255})) << "the dark red backdrop covers everything";
  EXPECT_GT(InkIn(frame, 420), 100) << "the title is drawn";
  EXPECT_GT(InkIn(frame, 200), 100) << "the step is drawn";
  EXPECT_GT(InkIn(frame, -20), 100) << "the message is drawn";
  EXPECT_TRUE(Near(frame.At(kWidth / 2 - 60, Row(-400) - 20), {230, 230, 230, 255})) << "the Quit button";
}

}  // namespace
}  // namespace Plumvale2
