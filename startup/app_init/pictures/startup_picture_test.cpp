// The start-up scene's splash and the error screen as a player sees them, drawn offscreen and
// written as PNGs beside the test binary (startup_splash.png, startup_error.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/scene_manager.h"
#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/picture_test_support.h"
#include "engine/sdl/sdl_window.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "startup/app_init/app_initializer.h"
#include "startup/app_init/startup_error_screen.h"
#include "startup/app_init/startup_scene.h"

namespace Plumvale2 {
namespace {

using plumtest::Near;
using plumtest::Pixel;

constexpr plumtest::PictureSize kPicture{450, 800};
constexpr int kTolerance = 12;

// Light pixels in a band of rows around `canvasY`: the glyphs of a white text line.
int InkIn(const engine::sdl::RgbaImage& frame, float canvasY) {
  // Blue is not checked: a pixel counts once red and green both exceed 200. White glyphs pass,
  // while the backdrops {46, 92, 52} and {60, 24, 24} do not. The Quit button's 230 grey would
  // pass too.
  return plumtest::CountIf(frame, kPicture.Band(canvasY, 10, 20), [](Pixel p) { return p[0] > 200 && p[1] > 200; });
}

class StartupPictureTest : public ::testing::Test {
 protected:
  // Runs once before the first test's fixture is constructed, so the offscreen driver is chosen
  // before a window member exists.
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
  }

  // Steps one frame first, so what the test has just built is drawn before the picture is saved
  // and its pixels are returned.
  const engine::sdl::RgbaImage& Picture(const std::string& file) {
    harness.Step();
    plumtest::SavePicture(window, std::filesystem::current_path() / file, kPicture);
    return window.LastFrame();
  }

  // The order of these members matters: the window takes the harness's runtime and the driver its
  // address, so the harness must be built first and destroyed last.
  engine::TestHarness harness;
  engine::sdl::SdlWindow window{harness.GetRuntime(), kPicture.WindowOptions()};
  engine::UiTestDriver ui{&harness};
};

TEST_F(StartupPictureTest, TheSplashShowsTheGamesNameWhileItLoads) {
  // A null initializer leaves the start-up object without a component, so the splash stays up and
  // no start-up steps run.
  StartupScene::Register(nullptr);
  engine::SceneManager::LoadScene(StartupScene::kSceneName);
  // The load ends with this frame; the step inside Picture then gives the new scene a frame of its
  // own to be drawn in.
  harness.Step();
  const auto& frame = Picture("startup_splash.png");
  EXPECT_EQ(ui.ReadText(StartupScene::kSplashTitle), "Plumvale 2");
  EXPECT_EQ(ui.ReadText(StartupScene::kSplashStatus), "Loading...");
  EXPECT_TRUE(Near(frame.At(8, 8), {46, 92, 52, 255}, kTolerance)) << "the splash's green fills the screen";
  EXPECT_GT(InkIn(frame, 200), 200) << "the title is drawn";
  EXPECT_GT(InkIn(frame, -200), 50) << "the loading line is drawn";
}

TEST_F(StartupPictureTest, TheErrorScreenNamesTheStepAndTheCauseAndOffersQuit) {
  // No scene is loaded here, so the single step inside Picture is enough.
  StartupErrorScreen::Show(
      {"A7: audio service and ambience (SoundConfig)",
       "Could not find any SoundConfig. Create a config asset at the resources folder."});
  const auto& frame = Picture("startup_error.png");
  EXPECT_EQ(ui.ReadText(StartupErrorScreen::kTitleText), "Plumvale 2 could not start");
  EXPECT_EQ(ui.ReadText(StartupErrorScreen::kStepText), "A7: audio service and ambience (SoundConfig)");
  EXPECT_TRUE(Near(frame.At(8, 8), {60, 24, 24, 255}, kTolerance)) << "the dark red backdrop covers everything";
  EXPECT_GT(InkIn(frame, 420), 100) << "the title is drawn";
  EXPECT_GT(InkIn(frame, 200), 100) << "the step is drawn";
  EXPECT_GT(InkIn(frame, -20), 100) << "the message is drawn";
  // Sampled off the button's centre, at x = 225 - 60 = 165 and 20 rows from its middle row, to
  // miss the black glyphs of the label.
  EXPECT_TRUE(Near(frame.At(kPicture.width / 2 - 60, kPicture.Row(-400) - 20), {230, 230, 230, 255}, kTolerance))
      << "the Quit button";
}

}  // namespace
}  // namespace Plumvale2
