// The consent platform's two forms as a player sees them, drawn offscreen and written as PNGs
// beside the test binary (consent_form.png, privacy_options.png).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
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
#include "platform/consent/consent_form_overlay.h"

namespace platform {
namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 800;
// Window pixels per canvas unit: the canvas is 1080 units wide.
constexpr float kScale = kWidth / 1080.0f;

using Pixel = std::array<std::uint8_t, 4>;

bool Near(Pixel actual, Pixel expected, int tolerance = 12) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(actual[i] - expected[i]) > tolerance) return false;
  return true;
}

// Window row (from the top) of a canvas height measured from the screen's centre.
int Row(float canvasY) { return static_cast<int>(std::lround(kHeight / 2.0f - canvasY * kScale)); }

// Pixels darker than the panel in a band of rows around `canvasY`: the glyphs of a text line.
int InkIn(const engine::sdl::RgbaImage& frame, float canvasY) {
  int ink = 0;
  for (int y = Row(canvasY) - 12; y <= Row(canvasY) + 12; ++y)
    for (int x = 40; x < kWidth - 40; ++x)
      if (frame.At(x, y)[0] < 128) ++ink;
  return ink;
}

class ConsentFormPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
  }

  // Draws a frame, writes it and checks that the file is a PNG of the window.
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

TEST_F(ConsentFormPictureTest, TheConsentFormCoversTheScreenWithItsTextsAndTwoAnswers) {
  ConsentFormOverlay::Show(ConsentFormOverlay::Kind::ConsentForm, false, [](auto) {});
  const auto& frame = Picture("consent_form.png");

  EXPECT_EQ(ui.ReadText("ConsentFormTitle"), "Your privacy choices");
  EXPECT_EQ(ui.ReadText("ConsentFormConsentButtonLabel"), "Consent");
  EXPECT_EQ(ui.ReadText("ConsentFormDoNotConsentButtonLabel"), "Do not consent");
  EXPECT_TRUE(Near(frame.At(8, 8), {32, 36, 44, 255})) << "the backdrop hides the game";
  EXPECT_TRUE(Near(frame.At(30, Row(0)), {255, 255, 255, 255})) << "the panel";
  EXPECT_TRUE(Near(frame.At(kWidth / 2 - 150, Row(-160)), {26, 115, 232, 255})) << "the consent button";
  EXPECT_GT(InkIn(frame, 520), 200) << "the title is drawn";
  EXPECT_GT(InkIn(frame, 420), 200) << "the body's first line is drawn";
}

TEST_F(ConsentFormPictureTest, ThePrivacyOptionsSayTheCurrentChoice) {
  ConsentFormOverlay::Show(ConsentFormOverlay::Kind::PrivacyOptions, true, [](auto) {});
  const auto& frame = Picture("privacy_options.png");

  EXPECT_EQ(ui.ReadText("PrivacyOptionsTitle"), "Privacy options");
  EXPECT_EQ(ui.ReadText("PrivacyOptionsChoice"), "Current choice: consent given");
  EXPECT_EQ(ui.ReadText("PrivacyOptionsCloseButtonLabel"), "Close");
  EXPECT_GT(InkIn(frame, 20), 150) << "the current choice is drawn";
  EXPECT_TRUE(Near(frame.At(kWidth / 2 - 150, Row(-120)), {26, 115, 232, 255})) << "the consent button";
}

}  // namespace
}  // namespace platform
