// The consent platform's two forms as a player sees them, drawn offscreen and written as PNGs
// beside the test binary (consent_form.png, privacy_options.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/picture_test_support.h"
#include "engine/sdl/sdl_window.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "platform/consent/consent_form_overlay.h"

namespace platform {
namespace {

using plumtest::Near;

constexpr plumtest::PictureSize kPicture{450, 800};
constexpr int kTolerance = 12;

// Pixels darker than the panel in a band of rows around `canvasY`: the glyphs of a text line.
int InkIn(const engine::sdl::RgbaImage& frame, float canvasY) {
  return plumtest::DarkIn(frame, kPicture.Band(canvasY, 12, 40));
}

class ConsentFormPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
  }

  // Draws a frame, writes it and checks that the file is a PNG of the window.
  const engine::sdl::RgbaImage& Picture(const std::string& file) {
    harness.Step();
    plumtest::SavePicture(window, std::filesystem::current_path() / file, kPicture);
    return window.LastFrame();
  }

  engine::TestHarness harness;
  engine::sdl::SdlWindow window{harness.GetRuntime(), kPicture.WindowOptions()};
  engine::UiTestDriver ui{&harness};
};

TEST_F(ConsentFormPictureTest, TheConsentFormCoversTheScreenWithItsTextsAndTwoAnswers) {
  ConsentFormOverlay::Show(ConsentFormOverlay::Kind::ConsentForm, false, [](auto) {});
  const auto& frame = Picture("consent_form.png");

  EXPECT_EQ(ui.ReadText("ConsentFormTitle"), "Your privacy choices");
  EXPECT_EQ(ui.ReadText("ConsentFormConsentButtonLabel"), "Consent");
  EXPECT_EQ(ui.ReadText("ConsentFormDoNotConsentButtonLabel"), "Do not consent");
  EXPECT_TRUE(Near(frame.At(8, 8), {32, 36, 44, 255}, kTolerance)) << "the backdrop hides the game";
  EXPECT_TRUE(Near(frame.At(30, kPicture.Row(0)), {255, 255, 255, 255}, kTolerance)) << "the panel";
  EXPECT_TRUE(Near(frame.At(kPicture.width / 2 - 150, kPicture.Row(-160)), {26, 115, 232, 255}, kTolerance))
      << "the consent button";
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
  EXPECT_TRUE(Near(frame.At(kPicture.width / 2 - 150, kPicture.Row(-120)), {26, 115, 232, 255}, kTolerance))
      << "the consent button";
}

}  // namespace
}  // namespace platform
