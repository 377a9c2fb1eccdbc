// Both welcome-back popups as a returning player sees them, drawn offscreen and written as PNGs
// to build/<preset>/pictures/: the tree's popup with a video ready (welcome_back_popup.png) and
// the managers' popup with its fruit rows (welcome_back_managers.png), and that one in Portuguese
// with no video ready (welcome_back_managers_pt.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/picture_test_support.h"
#include "engine/sdl/sdl_window.h"
#include "hud/welcome_back/welcome_back_test_world.h"
#include "localization/localization_test_world.h"
#include "localization/text_asset_provider.h"
#include "localization/vellum_localization_wrapper.h"
#include "storage/database_tools.h"

namespace Plumvale2::Popups {
namespace {

using plumtest::Near;

// The same 9:16 shape as the 1080 by 1920 screen that the fixture restores, at half the size.
constexpr plumtest::PictureSize kPicture{540, 960};
constexpr int kTolerance = 12;

// Pixels unlike the panel's colour in a band of rows around `canvasY`: text drawn there.
int InkIn(const engine::sdl::RgbaImage& frame, float canvasY) {
  // Whatever differs enough from the panel's cream counts as ink, icons included, so a check needs
  // a row where only the expected item is drawn.
  return plumtest::UnlikeIn(frame, kPicture.Band(canvasY, 8, -400.0f, 400.0f), {252, 244, 224, 255}, 40);
}

// Each test gets a world and a window of its own. The window is created inside the test, once the
// player has come back, and is declared after the world so that it is destroyed before the runtime
// it draws.
class WelcomeBackPictureTest : public ::testing::Test {
 protected:
  // The video driver has to be chosen before the first window exists, so this runs once, ahead of
  // the tests.
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
  }
  // The screen size is shared by the whole process; without this, later tests would inherit the
  // picture's size.
  ~WelcomeBackPictureTest() override { engine::Screen::SetSize(1080, 1920); }

  // A stand-in game: one bright sky over the whole screen.
  void ShowTheGame() {
    engine::SceneManager::Register("GameSky", [](engine::Scene& scene) {
      engine::GameObject* canvas = scene.CreateObject("GameCanvas");
      canvas->AddComponent<engine::Canvas>();
      engine::GameObject* sky = engine::GameObject::Create("Sky", canvas);
      // Anchors at opposite corners with no extra size stretch the sky over the whole canvas, so
      // the corner pixel the tests read is sky.
      engine::RectTransform::Of(sky)->SetAnchors({0, 0}, {1, 1});
      engine::RectTransform::Of(sky)->SetSizeDelta({0, 0});
      sky->AddComponent<engine::Image>()->SetColor(engine::Color::FromBytes(120, 200, 250));
    });
    world.loader->LoadScene("GameSky", engine::LoadMode::Additive);
    world.harness().Step();
  }

  // Returns a reference into the window, so the frame must not be read after window.reset(); the
  // tests do their pixel checks first.
  const engine::sdl::RgbaImage& Picture(const std::string& name) {
    world.harness().Step();
    plumtest::SavePicture(*window, std::filesystem::path(PLUM_PICTURE_DIR) / (name + ".png"), kPicture);
    return window->LastFrame();
  }

  plumtest::WelcomeBackTestWorld world;
  std::unique_ptr<engine::sdl::SdlWindow> window;
};

TEST_F(WelcomeBackPictureTest, TheTreesPopupOffersTheVideo) {
  world.FirstLaunch();
  // 8 hours and 125 seconds make 28925 seconds, which the popup has to show as 08:02:05.
  world.ComeBackAfter(8 * 3600 + 125);
  // Set before the popup opens, so the button is already in its enabled colour when the picture is
  // taken.
  world.ads->ready = true;
  window = std::make_unique<engine::sdl::SdlWindow>(world.harness().GetRuntime(), kPicture.WindowOptions());
  ShowTheGame();
  world.Open(WelcomeBackScenes::kWelcomeBackPopup);
  world.harness().StepSeconds(0.3);
  const auto& frame = Picture("welcome_back_popup");

  EXPECT_EQ(world.ui.ReadText("WelcomeBackOfflineTime"), "08:02:05");
  EXPECT_TRUE(Near(kPicture.At(frame, 0, -300), {252, 244, 224, 255}, kTolerance)) << "the panel";
  EXPECT_TRUE(Near(kPicture.At(frame, -250, -400), {245, 166, 35, 255}, kTolerance)) << "the video button";
  // The sky's (120, 200, 250) times 0.4 gives (48, 80, 100). The corner lies outside the panel, so
  // it shows the dimmed game.
  EXPECT_TRUE(Near(frame.At(4, 4), {48, 80, 100, 255}, kTolerance)) << "the game dimmed to 40 %";
  for (float y : {470.0f, 340.0f, 260.0f, 140.0f, 50.0f, -80.0f, -170.0f}) EXPECT_GT(InkIn(frame, y), 100) << "text at " << y;
  window.reset();
}

TEST_F(WelcomeBackPictureTest, TheManagersPopupListsTheFruitTheyCollected) {
  // The overseer is what gives this popup collected fruit to list.
  world.FirstLaunch(/*overseer=*/true);
  world.ComeBackAfter(8 * 3600);
  world.ads->ready = true;
  window = std::make_unique<engine::sdl::SdlWindow>(world.harness().GetRuntime(), kPicture.WindowOptions());
  ShowTheGame();
  world.Open(WelcomeBackScenes::kWelcomeBackManagers);
  world.harness().StepSeconds(0.3);
  const auto& frame = Picture("welcome_back_managers");

  EXPECT_TRUE(world.ui.ReadText("FruitQuantity").has_value());
  EXPECT_TRUE(Near(kPicture.At(frame, -250, -360), {245, 166, 35, 255}, kTolerance)) << "the video button";
  EXPECT_TRUE(Near(kPicture.At(frame, -250, -510), {67, 160, 71, 255}, kTolerance)) << "the OK button";
  EXPECT_TRUE(Near(frame.At(4, 4), {48, 80, 100, 255}, kTolerance)) << "the game dimmed to 40 %";
  for (float y : {470.0f, 335.0f, 20.0f, -100.0f, -190.0f}) EXPECT_GT(InkIn(frame, y), 100) << "text at " << y;
  EXPECT_GT(InkIn(frame, 220), 100) << "a fruit icon";
  // The bar is lower than for the labels because a short number covers fewer pixels.
  EXPECT_GT(InkIn(frame, 120), 50) << "its count";
  window.reset();
}

// The language is set before the popup opens, so its texts are written in Portuguese from the
// start.
TEST_F(WelcomeBackPictureTest, InPortugueseTheLongerTitleWrapsInsideThePanel) {
  world.FirstLaunch(/*overseer=*/true);
  world.ComeBackAfter(3 * 3600);
  {
    auto provider = world.harness().Await(Localization::TextAssetProvider::Instantiate());
    Localization::VellumLocalizationWrapper localization(*provider);
    world.harness().Await(plumtest::LocalizationTestWorld::WaitUntilRead(localization.Instance()));
    localization.SetCurrentLanguage("pt");
    window = std::make_unique<engine::sdl::SdlWindow>(world.harness().GetRuntime(), kPicture.WindowOptions());
    ShowTheGame();
    world.Open(WelcomeBackScenes::kWelcomeBackManagers);
    world.harness().StepSeconds(0.3);
    const auto& frame = Picture("welcome_back_managers_pt");
    EXPECT_EQ(world.ui.ReadText("WelcomeBackManagersTitle"), "Seus gerentes continuaram trabalhando!");
    // In the other tests the title is one line at 470; wrapped, it takes two lines, 30 above and
    // 30 below that, at 500 and 440.
    EXPECT_GT(InkIn(frame, 500), 100) << "the title's first line";
    EXPECT_GT(InkIn(frame, 440), 100) << "its second line";
    EXPECT_GT(InkIn(frame, 335), 100) << "the fruits label below it";
    window.reset();
  }
  // Runs after the block has destroyed the provider and the wrapper, so nothing here still uses
  // the database or the shared localization when they are shut down.
  KorvixGames::Database::DatabaseTools::ShutdownAll();
  KorvixGames::VellumLocalization::Localization::ResetForTests();
}

}  // namespace
}  // namespace Plumvale2::Popups
