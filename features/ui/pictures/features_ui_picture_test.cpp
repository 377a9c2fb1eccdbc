// The power-rain panel, the rain over the tree and the landmarks panel, drawn offscreen and
// written as PNGs under the build's pictures folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/screen.h"
#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/picture_test_support.h"
#include "engine/sdl/sdl_window.h"
#include "features/power_rain_controller.h"
#include "features/ui/feature_screens_builder.h"
#include "features/ui/features_ui_test_world.h"
#include "features/ui/landmarks_ui.h"
#include "features/ui/power_rain_ui.h"

namespace Plumvale2::FeaturesUI {
namespace {

using B = FeatureScreensBuilder;

using plumtest::Count;
using plumtest::Pixel;

// The 1080 x 1920 reference screen scaled by 450/1080, which gives 800 in height too. The
// rectangles below are left, top, right and bottom in these pixels.
constexpr plumtest::PictureSize kPicture{450, 800};
// How far a counted pixel may be from the colour it is counted as.
constexpr int kCountTolerance = 24;

class FeaturesUiPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Has to run before the fixture's window is made, and the suite's set-up comes before the
    // first fixture object.
    engine::sdl::UseOffscreenSoftwareVideo();
  }
  // The screen size is global, so it is put back for tests that run after this one.
  ~FeaturesUiPictureTest() override { engine::Screen::SetSize(1080, 1920); }

  void Start() {
    world.StartAndOpen();
    plumtest::PanelPlayer player(world);
    ASSERT_TRUE(player.GrowTree());
    // The cap keeps a charge that never gets ready from looping forever; the test then fails at a
    // later check.
    for (int i = 0; i < 5000 && world.Rain().GetPowerRainState() != PowerRain::PowerRainState::Ready; ++i)
      world.Rain().UpdatePowerRainCharge();
    world.harness.Step();
  }

  const engine::sdl::RgbaImage& Picture(const std::string& name) {
    // Lets the latest changes reach the frame before it is saved.
    world.harness.Step();
    plumtest::SavePicture(window, std::filesystem::path(PLUM_PICTURE_DIR) / (name + ".png"), kPicture);
    return window.LastFrame();
  }

  plumtest::FeaturesUiTestWorld world{{.frameTime = 1.0 / 30}};
  // Declared after the world because it uses the world's runtime; members are destroyed in reverse
  // order, so the window goes first.
  engine::sdl::SdlWindow window{world.harness.GetRuntime(), kPicture.WindowOptions()};
};

const Pixel kPanel{40, 30, 48, 255};
const Pixel kGreen{92, 150, 72, 255};
const Pixel kGold{255, 214, 90, 255};
const Pixel kStepLit{255, 199, 51, 255};

TEST_F(FeaturesUiPictureTest, ThePowerRainPanelWithTwoVideosWatched) {
  Start();
  world.screens.powerRainPanel->ScreenOpened();
  world.harness.Step();
  ASSERT_TRUE(world.ui.ClickButton(B::kWatchAdButton));
  world.harness.Step();
  // The second video brings the multiplier to 8x, which lights three steps: the first one and one
  // more for each video.
  ASSERT_TRUE(world.ui.ClickButton(B::kWatchAdButton));
  const auto& frame = Picture("power_rain_panel");
  // The panel stands above the bar: 1000 x 760 reference units from y 230, scale 450/1080.
  EXPECT_GT(Count(frame, {40, 420, 410, 460}, kPanel, kCountTolerance), 500) << "the panel's background";
  EXPECT_GT(Count(frame, {40, 650, 410, 700}, kGreen, kCountTolerance), 3000) << "the make-rain button";
  EXPECT_GT(Count(frame, {45, 497, 310, 527}, kStepLit, 30), 5000) << "three of the four steps lit (8x)";
  // The same colour is counted over the fourth step alone, with a small allowance for stray
  // pixels.
  EXPECT_LT(Count(frame, {322, 497, 400, 527}, kStepLit, 30), 100) << "the fourth dark";
}

TEST_F(FeaturesUiPictureTest, TheRainFallsOverTheScreenWithItsBadgeAndTimeBar) {
  Start();
  world.screens.powerRainPanel->ScreenOpened();
  world.harness.Step();
  ASSERT_TRUE(world.ui.ClickButton(B::kWatchAdButton));
  world.harness.Step();
  ASSERT_TRUE(world.ui.ClickButton(B::kMakeRainButton));
  world.harness.StepSeconds(3.2);
  const auto& frame = Picture("rain_effects");
  EXPECT_FALSE(world.screens.powerRainPanel->IsOpen());
  // The time bar's fill (blue) under the top of the screen, most of it left.
  EXPECT_GT(Count(frame, {130, 110, 330, 135}, {86, 170, 230, 255}, 30), 1500) << "the time bar";
  // The badge's picture left of it.
  EXPECT_LT(Count(frame, {70, 90, 150, 170}, {52, 28, 64, 255}, 10), 3000) << "the badge covers the background";
}

TEST_F(FeaturesUiPictureTest, TheLandmarksPanelAfterTheFirstLevel) {
  world.StartGame();
  // The first Blimp level takes 5000 and 10, which leaves 1000 SC and 2 apples.
  world.wallet->AddCredits("SC", 6000, "test");
  world.wallet->AddCredits("Fruit_Apple", 12, "test");
  world.landmarks->UpgradeLandmark(LandmarkEnum::Blimp);
  world.OpenScreens();
  world.screens.landmarksPanel->Show();
  const auto& frame = Picture("landmarks_panel");
  // The strip is 410 x 22 = 9020 pixels, so about two thirds must match.
  EXPECT_GT(Count(frame, {20, 678, 430, 700}, kPanel, kCountTolerance), 6000) << "the panel's background";
  EXPECT_GT(Count(frame, {300, 225, 440, 272}, kGreen, kCountTolerance), 3000) << "the first row's buy button";
  // One level out of the whole total fills just a sliver, so 30 of the 660 pixels are enough.
  EXPECT_GT(Count(frame, {60, 188, 90, 210}, kGold, 30), 30) << "the progress bar's first level";
}

}  // namespace
}  // namespace Plumvale2::FeaturesUI
