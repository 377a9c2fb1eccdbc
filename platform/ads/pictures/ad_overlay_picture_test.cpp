// The ad overlay as a player sees it, drawn offscreen and written as PNGs beside the test binary
// (ad_overlay_countdown.png, ad_overlay_close.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/picture_test_support.h"
#include "engine/sdl/sdl_window.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "platform/ads/ad_overlay.h"

namespace platform {
namespace {

constexpr plumtest::PictureSize kPicture{450, 800};

// Bright pixels in a band of rows around `canvasY`: the glyphs of a light text line.
int LightIn(const engine::sdl::RgbaImage& frame, float canvasY) {
  // Looks at the red channel alone: the white title has 255 and counts, the backdrop has 12 and
  // does not.
  return plumtest::CountIf(frame, kPicture.Band(canvasY, 12, 20), [](plumtest::Pixel p) { return p[0] > 150; });
}

class AdOverlayPictureTest : public ::testing::Test {
 protected:
  // Runs before the first fixture is built, so the video choice is in place when the window member
  // is created.
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
  }

  // Steps once first, so that recent changes to the overlay are in the frame. The result refers to
  // the window's own last frame, so check it before taking another picture.
  const engine::sdl::RgbaImage& Picture(const std::string& file) {
    harness.Step();
    plumtest::SavePicture(window, std::filesystem::current_path() / file, kPicture);
    return window.LastFrame();
  }

  // The order matters: the window and the UI driver are both built from the harness.
  engine::TestHarness harness;
  engine::sdl::SdlWindow window{harness.GetRuntime(), kPicture.WindowOptions()};
  engine::UiTestDriver ui{&harness};
};

TEST_F(AdOverlayPictureTest, CountdownThenClose) {
  bool closed = false;
  AdOverlay::Show(false, true, 5.0, [] {}, [&closed](bool) { closed = true; });
  const auto& counting = Picture("ad_overlay_countdown.png");
  EXPECT_EQ(ui.ReadText("AdSdkTitle"), "Interstitial ad");
  EXPECT_EQ(ui.ReadText("AdSdkCountdownText"), "Ad ends in 5 s");
  EXPECT_EQ(ui.ReadText("AdSdkConsentText"), "Ads: personalised");
  EXPECT_EQ(ui.ReadText("AdSdkClickButtonLabel"), "Learn more");
  // The label sits under the inactive close button, so there is no text to read.
  EXPECT_FALSE(ui.ReadText("AdSdkCloseButtonLabel")) << "no close button during the countdown";
  EXPECT_GT(LightIn(counting, 520), 50) << "the title is drawn";
  // A point near the left edge, away from the centred texts.
  const auto backdrop = counting.At(8, 400);
  EXPECT_LT(backdrop[0], 30) << "the backdrop hides the game";

  harness.StepSeconds(5.1);
  Picture("ad_overlay_close.png");
  EXPECT_EQ(ui.ReadText("AdSdkCountdownText"), "You may close the ad");
  EXPECT_EQ(ui.ReadText("AdSdkCloseButtonLabel"), "Close");
  EXPECT_TRUE(ui.ClickButton("AdSdkCloseButton"));
  // The callback has run by the time the click returns, without another step.
  EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace platform
