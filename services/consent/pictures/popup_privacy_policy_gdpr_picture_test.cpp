// The consent popup as a player sees it, drawn offscreen and written as PNGs beside the test
// binary: alone on the first launch (consent_popup.png) and over the game from the settings
// (consent_popup_over_game.png).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/png_test_support.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/sdl_window.h"
#include "services/consent/consent_popup_test_support.h"

namespace KorvixGames {
namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 800;
constexpr float kScale = kWidth / 1080.0f;

using Pixel = std::array<std::uint8_t, 4>;

bool Near(Pixel actual, Pixel expected, int tolerance = 12) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(actual[i] - expected[i]) > tolerance) return false;
  return true;
}

int Row(float canvasY) { return static_cast<int>(std::lround(kHeight / 2.0f - canvasY * kScale)); }

// Glyph pixels (darker than the panel) in a band of rows around `canvasY`.
int InkIn(const engine::sdl::RgbaImage& frame, float canvasY) {
  int ink = 0;
  for (int y = Row(canvasY) - 10; y <= Row(canvasY) + 10; ++y)
    for (int x = 50; x < kWidth - 50; ++x)
      if (frame.At(x, y)[0] < 128) ++ink;
  return ink;
}

class ConsentPopupPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
  }

  const engine::sdl::RgbaImage& Picture(const std::string& file) {
    world.Harness().Step();
    const std::filesystem::path path = std::filesystem::current_path() / file;
    EXPECT_TRUE(window.SaveLastFrame(path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto decoded = engine::test_support::DecodePng(bytes);
    EXPECT_TRUE(decoded && decoded->width == kWidth && decoded->height == kHeight) << path;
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
    EXPECT_TRUE(Near(frame.At(kWidth / 2, Row(-100)), {250, 246, 236, 255})) << "the panel";
    EXPECT_TRUE(Near(frame.At(kWidth / 2 - 140, Row(-200)), {67, 160, 71, 255})) << "the agree button";
    EXPECT_TRUE(Near(frame.At(kWidth / 2 - 140, Row(-370)), {224, 224, 224, 255})) << "the refuse button";
    EXPECT_GT(InkIn(frame, 560), 150) << "the title";
    EXPECT_GT(InkIn(frame, 460), 150) << "the body's first line";
    EXPECT_GT(InkIn(frame, -500), 80) << "the privacy policy link";
    EXPECT_GT(InkIn(frame, -590), 80) << "the terms of service link";
  }

  testing::ConsentPopupWorld world;
  engine::sdl::SdlWindow window{world.Harness().GetRuntime(),
                                {.width = kWidth, .height = kHeight, .keepLastFrame = true}};
};

TEST_F(ConsentPopupPictureTest, OnTheFirstLaunchThePopupShowsOverItsBackground) {
  world.OpenAlone();
  const auto& frame = Picture("consent_popup.png");
  ExpectTheEnglishTexts();
  ExpectThePanel(frame);
  EXPECT_TRUE(Near(frame.At(8, 8), {46, 94, 62, 255})) << "the background image";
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
  EXPECT_TRUE(Near(frame.At(8, 8), {48, 80, 100, 255})) << "the game at 40 %";
}

}  // namespace
}  // namespace KorvixGames
