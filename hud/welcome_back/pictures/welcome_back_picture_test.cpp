// Both welcome-back popups as a returning player sees them, drawn offscreen and written as PNGs
// to build/<preset>/pictures/: the tree's popup with a video ready (welcome_back_popup.png) and
// the managers' popup with its fruit rows (welcome_back_managers.png), and that one in Portuguese
// with no video ready (welcome_back_managers_pt.png).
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

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/png_test_support.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/sdl_window.h"
#include "hud/welcome_back/welcome_back_test_world.h"
#include "localization/localization_test_world.h"
#include "localization/text_asset_provider.h"
#include "localization/vellum_localization_wrapper.h"
#include "storage/database_tools.h"

namespace Plumvale2::Popups {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kScale = kWidth / 1080.0f;

using Pixel = std::array<std::uint8_t, 4>;

bool Near(Pixel actual, Pixel expected, int tolerance = 12) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(actual[i] - expected[i]) > tolerance) return false;
  return true;
}

int Column(float canvasX) { return static_cast<int>(std::lround(kWidth / 2.0f + canvasX * kScale)); }
int Row(float canvasY) { return static_cast<int>(std::lround(kHeight / 2.0f - canvasY * kScale)); }

// Pixels unlike the panel's colour in a band of rows around `canvasY`: text drawn there.
int InkIn(const engine::sdl::RgbaImage& frame, float canvasY) {
  int ink = 0;
  for (int y = Row(canvasY) - 8; y <= Row(canvasY) + 8; ++y)
    for (int x = Column(-400); x < Column(400); ++x)
      if (!Near(frame.At(x, y), {252, 244, 224, 255}, 40)) ++ink;
  return ink;
}

class WelcomeBackPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
  }
  ~WelcomeBackPictureTest() override { engine::Screen::SetSize(1080, 1920); }

  // A stand-in game: one bright sky over the whole screen.
  void ShowTheGame() {
    engine::SceneManager::Register("GameSky", [](engine::Scene& scene) {
      engine::GameObject* canvas = scene.CreateObject("GameCanvas");
      canvas->AddComponent<engine::Canvas>();
      engine::GameObject* sky = engine::GameObject::Create("Sky", canvas);
      engine::RectTransform::Of(sky)->SetAnchors({0, 0}, {1, 1});
      engine::RectTransform::Of(sky)->SetSizeDelta({0, 0});
      sky->AddComponent<engine::Image>()->SetColor(engine::Color::FromBytes(120, 200, 250));
    });
    world.loader->LoadScene("GameSky", engine::LoadMode::Additive);
    world.harness().Step();
  }

  const engine::sdl::RgbaImage& Picture(const std::string& name) {
    world.harness().Step();
    const std::filesystem::path folder = PLUM_PICTURE_DIR;
    std::filesystem::create_directories(folder);
    const auto path = folder / (name + ".png");
    EXPECT_TRUE(window->SaveLastFrame(path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto decoded = engine::test_support::DecodePng(bytes);
    EXPECT_TRUE(decoded && decoded->width == kWidth && decoded->height == kHeight) << path;
    return window->LastFrame();
  }

  plumtest::WelcomeBackTestWorld world;
  std::unique_ptr<engine::sdl::SdlWindow> window;
};

TEST_F(WelcomeBackPictureTest, TheTreesPopupOffersTheVideo) {
  world.FirstLaunch();
  world.ComeBackAfter(8 * 3600 + 125);
  world.ads->ready = true;
  window = std::make_unique<engine::sdl::SdlWindow>(
      world.harness().GetRuntime(), engine::sdl::SdlWindow::Options{.width = kWidth, .height = kHeight, .keepLastFrame = true});
  ShowTheGame();
  world.Open(WelcomeBackScenes::kWelcomeBackPopup);
  world.harness().StepSeconds(0.3);
  const auto& frame = Picture("welcome_back_popup");

  EXPECT_EQ(world.ui.ReadText("WelcomeBackOfflineTime"), "08:02:05");
  EXPECT_TRUE(Near(frame.At(Column(0), Row(-300)), {252, 244, 224, 255})) << "the panel";
  EXPECT_TRUE(Near(frame.At(Column(-250), Row(-400)), {245, 166, 35, 255})) << "the video button";
  EXPECT_TRUE(Near(frame.At(4, 4), {48, 80, 100, 255})) << "the game dimmed to 40 %";
  for (float y : {470.0f, 340.0f, 260.0f, 140.0f, 50.0f, -80.0f, -170.0f}) EXPECT_GT(InkIn(frame, y), 100) << "text at " << y;
  window.reset();
}

TEST_F(WelcomeBackPictureTest, TheManagersPopupListsTheFruitTheyCollected) {
  world.FirstLaunch(/*overseer=*/true);
  world.ComeBackAfter(8 * 3600);
  world.ads->ready = true;
  window = std::make_unique<engine::sdl::SdlWindow>(
      world.harness().GetRuntime(), engine::sdl::SdlWindow::Options{.width = kWidth, .height = kHeight, .keepLastFrame = true});
  ShowTheGame();
  world.Open(WelcomeBackScenes::kWelcomeBackManagers);
  world.harness().StepSeconds(0.3);
  const auto& frame = Picture("welcome_back_managers");

  EXPECT_TRUE(world.ui.ReadText("FruitQuantity").has_value());
  EXPECT_TRUE(Near(frame.At(Column(-250), Row(-360)), {245, 166, 35, 255})) << "the video button";
  EXPECT_TRUE(Near(frame.At(Column(-250), Row(-510)), {67, 160, 71, 255})) << "the OK button";
  EXPECT_TRUE(Near(frame.At(4, 4), {48, 80, 100, 255})) << "the game dimmed to 40 %";
  for (float y : {470.0f, 335.0f, 20.0f, -100.0f, -190.0f}) EXPECT_GT(InkIn(frame, y), 100) << "text at " << y;
  EXPECT_GT(InkIn(frame, 220), 100) << "a fruit icon";
  EXPECT_GT(InkIn(frame, 120), 50) << "its count";
  window.reset();
}

TEST_F(WelcomeBackPictureTest, InPortugueseTheLongerTitleWrapsInsideThePanel) {
  world.FirstLaunch(/*overseer=*/true);
  world.ComeBackAfter(3 * 3600);
  {
    auto provider = world.harness().Await(Localization::TextAssetProvider::Instantiate());
    Localization::VellumLocalizationWrapper localization(*provider);
    world.harness().Await(plumtest::LocalizationTestWorld::WaitUntilRead(localization.Instance()));
    localization.SetCurrentLanguage("pt");
    window = std::make_unique<engine::sdl::SdlWindow>(
        world.harness().GetRuntime(),
        engine::sdl::SdlWindow::Options{.width = kWidth, .height = kHeight, .keepLastFrame = true});
    ShowTheGame();
    world.Open(WelcomeBackScenes::kWelcomeBackManagers);
    world.harness().StepSeconds(0.3);
    const auto& frame = Picture("welcome_back_managers_pt");
    EXPECT_EQ(world.ui.ReadText("WelcomeBackManagersTitle"), "Seus gerentes continuaram trabalhando!");
    EXPECT_GT(InkIn(frame, 500), 100) << "the title's first line";
    EXPECT_GT(InkIn(frame, 440), 100) << "its second line";
    EXPECT_GT(InkIn(frame, 335), 100) << "the fruits label below it";
    window.reset();
  }
  KorvixGames::Database::DatabaseTools::ShutdownAll();
  KorvixGames::VellumLocalization::Localization::ResetForTests();
}

}  // namespace
}  // namespace Plumvale2::Popups
