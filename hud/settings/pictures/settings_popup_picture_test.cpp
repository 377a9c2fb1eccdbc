// The settings popup as a player sees it over the game, drawn offscreen and written as PNGs
// under build/<preset>/pictures/: in English with everything on (settings_popup.png), and in
// Portuguese with music and notifications off (settings_popup_pt.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/screen.h"
#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/picture_test_support.h"
#include "engine/sdl/sdl_window.h"
#include "hud/settings/settings_popup_test_world.h"

namespace Plumvale2::Popups::SettingsPopup {
namespace {

using plumtest::Near;

// The same 9:16 shape as the 1080 by 1920 screen the fixture sets on leaving.
constexpr plumtest::PictureSize kPicture{450, 800};

// Glyph pixels (darker than the panel) in a band of rows around canvas height `y`.
int InkIn(const engine::sdl::RgbaImage& frame, float y, float fromX, float toX) {
  return plumtest::DarkIn(frame, kPicture.Band(y, 8, fromX, toX));
}

class SettingsPopupPictureTest : public ::testing::Test {
 protected:
  // Runs before the first fixture is built, so the video mode is chosen before any SdlWindow
  // member exists.
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
  }
  // The screen size is static state and would outlast the fixture, so it is set here for whatever
  // test follows.
  ~SettingsPopupPictureTest() override { engine::Screen::SetSize(1080, 1920); }

  // Steps one frame first, so that presses made since the last one are in the picture. The result
  // refers to the window's own frame, so check it before taking another picture.
  const engine::sdl::RgbaImage& Picture(const std::string& name) {
    world.harness.Step();
    plumtest::SavePicture(window, std::filesystem::path(PLUM_PICTURE_DIR) / (name + ".png"), kPicture);
    return window.LastFrame();
  }

  // Checks what both languages share. Heights count upward from the middle of the canvas, and
  // labels are tested by a minimum of dark pixels, not by their text, so the same limits serve
  // English and Portuguese.
  static void ExpectThePanel(const engine::sdl::RgbaImage& frame) {
    EXPECT_TRUE(Near(kPicture.At(frame, 0, 660), {250, 246, 236, 255})) << "the panel";
    EXPECT_TRUE(Near(kPicture.At(frame, -300, 0), {250, 246, 236, 255})) << "the panel between the rows";
    EXPECT_TRUE(Near(kPicture.At(frame, 0, 840), {48, 80, 100, 255})) << "the game dimmed above it";
    EXPECT_GT(InkIn(frame, 590, -300, 300), 100) << "the title";
    EXPECT_GT(InkIn(frame, 400, -400, 80), 60) << "the music label";
    EXPECT_GT(InkIn(frame, -110, -400, 0), 60) << "the language label";
    EXPECT_GT(InkIn(frame, -320, -300, 300), 60) << "the privacy button's label";
    EXPECT_GT(InkIn(frame, -500, -300, 300), 60) << "the restore button's label";
  }

  // Declared before the window, which is built from this world's runtime and is destroyed before
  // it.
  plumtest::SettingsPopupTestWorld world;
  engine::sdl::SdlWindow window{world.harness.GetRuntime(), kPicture.WindowOptions()};
};

TEST_F(SettingsPopupPictureTest, InEnglishWithEverySwitchOn) {
  world.StartGame();
  world.OpenSettings();
  const auto& frame = Picture("settings_popup");
  ExpectThePanel(frame);
  EXPECT_EQ(world.ui.ReadText("SettingsTitle"), "Settings");
  // Switch faces are sampled above their labels.
  for (float y : {400.0f, 230.0f, 60.0f}) {
    // Column 200 lies to the right of the label columns, and 40 above the rows gives heights 440,
    // 270 and 100, the points the Portuguese test samples too.
    EXPECT_TRUE(Near(kPicture.At(frame, 200, y + 40), {76, 160, 80, 255})) << "switch on at " << y;
  }
}

TEST_F(SettingsPopupPictureTest, InPortugueseWithMusicAndNotificationsOff) {
  world.StartGame();
  world.OpenSettings();
  // Real button presses, so the popup's own handlers run; each switch starts on and one press
  // turns it off.
  ASSERT_TRUE(world.ui.ClickButton("SettingsMusicToggle"));
  ASSERT_TRUE(world.ui.ClickButton("SettingsNotificationToggle"));
  // Relies on Portuguese following English in the offered languages.
  ASSERT_TRUE(world.ui.ClickButton("SettingsLanguageNext"));
  const auto& frame = Picture("settings_popup_pt");
  ExpectThePanel(frame);
  // The language changed while the popup was open, so this also shows that its texts follow
  // without reopening.
  EXPECT_EQ(world.ui.ReadText("SettingsTitle"), "Configurações");
  EXPECT_EQ(world.ui.ReadText("SettingsLanguageName"), "Português");
  EXPECT_TRUE(Near(kPicture.At(frame, 200, 440), {170, 170, 170, 255})) << "music off";
  EXPECT_TRUE(Near(kPicture.At(frame, 200, 270), {76, 160, 80, 255})) << "effects on";
  EXPECT_TRUE(Near(kPicture.At(frame, 200, 100), {170, 170, 170, 255})) << "notifications off";
}

}  // namespace
}  // namespace Plumvale2::Popups::SettingsPopup
