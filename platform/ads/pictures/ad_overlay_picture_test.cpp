// The ad overlay as a player sees it, drawn offscreen and written as PNGs beside the test binary
// (ad_overlay_countdown.png, ad_overlay_close.png).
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
#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/sdl_window.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "platform/ads/ad_overlay.h"

namespace platform {
namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 800;
constexpr float kScale = kWidth / 1080.0f;

int Row(float canvasY) { return static_cast<int>(std::lround(kHeight / 2.0f - canvasY * kScale)); }

// Bright pixels in a band of rows around `canvasY`: the glyphs of a light text line.
int LightIn(const engine::sdl::RgbaImage& frame, float canvasY) {
  int light = 0;
  for (int y = Row(canvasY) - 12; y <= Row(canvasY) + 12; ++y)
    for (int x = 20; x < kWidth - 20; ++x)
      if (frame.At(x, y)[0] > 150) ++light;
  return light;
}

class AdOverlayPictureTest : public ::testing::Test {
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

TEST_F(AdOverlayPictureTest, CountdownThenClose) {
  bool closed = false;
  AdOverlay::Show(false, true, 5.0, [] {}, [&closed](bool) { closed = true; });
  const auto& counting = Picture("ad_overlay_countdown.png");
  EXPECT_EQ(ui.ReadText("AdSdkTitle"), "Interstitial ad");
  EXPECT_EQ(ui.ReadText("AdSdkCountdownText"), "Ad ends in 5 s");
  EXPECT_EQ(ui.ReadText("AdSdkConsentText"), "Ads: personalised");
  EXPECT_EQ(ui.ReadText("AdSdkClickButtonLabel"), "Learn more");
  EXPECT_FALSE(ui.ReadText("AdSdkCloseButtonLabel")) << "no close button during the countdown";
  EXPECT_GT(LightIn(counting, 520), 50) << "the title is drawn";
  const auto backdrop = counting.At(8, 400);
  EXPECT_LT(backdrop[0], 30) << "the backdrop hides the game";

  harness.StepSeconds(5.1);
  Picture("ad_overlay_close.png");
  EXPECT_EQ(ui.ReadText("AdSdkCountdownText"), "You may close the ad");
  EXPECT_EQ(ui.ReadText("AdSdkCloseButtonLabel"), "Close");
  EXPECT_TRUE(ui.ClickButton("AdSdkCloseButton"));
  EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace platform
