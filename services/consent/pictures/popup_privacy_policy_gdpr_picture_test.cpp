// The consent popup as a player sees it, drawn offscreen and written as PNGs beside the test
// binary: alone on the first launch (consent_popup.png) and over the game from the settings
// (consent_popup_over_game.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/picture_test_support.h"
#include "engine/sdl/sdl_window.h"
#include "services/consent/consent_popup_test_support.h"

namespace KorvixGames {
namespace {

using plumtest::Near;

constexpr plumtest::PictureSize kPicture{450, 800};
constexpr int kTolerance = 12;

// Glyph pixels (darker than the panel) in a band of rows around `canvasY`.
int InkIn(const engine::sdl::RgbaImage& frame, float canvasY) {
  return plumtest::DarkIn(frame, kPicture.Band(canvasY, 10, 50));
}

class ConsentPopupPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
  }

  const engine::sdl::RgbaImage& Picture(const std::string& file) {
    world.Harness().Step();
    plumtest::SavePicture(window, std::filesystem::current_path() / file, kPicture);
    return window.LastFrame();
  }

  void ExpectTheEnglishTexts() {
    EXPECT_EQ(world.ui.ReadText("PopupTitleLabel"), "Your privacy");
    EXPECT_EQ(world.ui.ReadText("AcceptButtonLabel"), "Agree");
    EXPECT_EQ(world.ui.ReadText("RefuseButtonLabel"), "Refuse");
    EXPECT_EQ(world.ui.ReadText("PrivacyPolicyLabel"), "Privacy policy");
    EXPECT_EQ(world.ui.ReadText("TermsOfServiceLabel"), "Terms of service");
    EXPECT_EQ(world.ui.ReadText("PopupBodyLabel")->rfind("We use data from this device", 0), 0u);
  }

  // The panel and what is on it, the same alone and over the game.
  static void ExpectThePanel(const engine::sdl::RgbaImage& frame) {
    EXPECT_TRUE(Near(frame.At(kPicture.width / 2, kPicture.Row(-100)), {250, 246, 236, 255}, kTolerance))
        << "the panel";
    EXPECT_TRUE(Near(frame.At(kPicture.width / 2 - 140, kPicture.Row(-200)), {67, 160, 71, 255}, kTolerance))
        << "the agree button";
    EXPECT_TRUE(Near(frame.At(kPicture.width / 2 - 140, kPicture.Row(-370)), {224, 224, 224, 255}, kTolerance))
        << "the refuse button";
    EXPECT_GT(InkIn(frame, 560), 150) << "the title";
    EXPECT_GT(InkIn(frame, 460), 150) << "the body's first line";
    // The body's box ends 430 units right of the centre; a line drawn wider than laid out would
    // run on to the panel's edge.
    EXPECT_EQ(plumtest::DarkIn(frame, {kPicture.Column(430) + 1, kPicture.Row(480), kPicture.Column(460),
                                       kPicture.Row(-80)}),
              0)
        << "the body keeps inside its box";
    EXPECT_GT(InkIn(frame, -500), 80) << "the privacy policy link";
    EXPECT_GT(InkIn(frame, -590), 80) << "the terms of service link";
  }

  testing::ConsentPopupWorld world;
  engine::sdl::SdlWindow window{world.Harness().GetRuntime(), kPicture.WindowOptions()};
};

TEST_F(ConsentPopupPictureTest, OnTheFirstLaunchThePopupShowsOverItsBackground) {
  world.OpenAlone();
  const auto& frame = Picture("consent_popup.png");
  ExpectTheEnglishTexts();
  ExpectThePanel(frame);
  EXPECT_TRUE(Near(frame.At(8, 8), {46, 94, 62, 255}, kTolerance)) << "the background image";
}

TEST_F(ConsentPopupPictureTest, FromTheSettingsThePopupDimsTheGame) {
  // A stand-in game: one bright colour over the whole screen.
  engine::SceneManager::Register("GameScene", [](engine::Scene& scene) {
    engine::GameObject* canvas = scene.CreateObject("GameCanvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* sky = engine::GameObject::Create("Sky", canvas);
    engine::RectTransform::Of(sky)->SetAnchors({0, 0}, {1, 1});
    engine::RectTransform::Of(sky)->SetSizeDelta({0, 0});
    sky->AddComponent<engine::Image>()->SetColor(engine::Color::FromBytes(120, 200, 250));
  });
  world.Store(ConsentStatus::Agreed);
  world.OpenOverTheGame();
  const auto& frame = Picture("consent_popup_over_game.png");
  ExpectTheEnglishTexts();
  ExpectThePanel(frame);
  EXPECT_TRUE(Near(frame.At(8, 8), {48, 80, 100, 255}, kTolerance)) << "the game at 40 %";
}

}  // namespace
}  // namespace KorvixGames
