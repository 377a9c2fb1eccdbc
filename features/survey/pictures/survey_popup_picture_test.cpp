// The survey's invitation as a player sees it, drawn offscreen and written as PNGs under
// build/<preset>/pictures/: in English (survey_popup.png) and in Portuguese (survey_popup_pt.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/application.h"
#include "engine/awaitables.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/sdl/offscreen_video.h"
#include "engine/sdl/picture_test_support.h"
#include "engine/sdl/sdl_window.h"
#include "engine/test_harness.h"
#include "engine/ui_elements.h"
#include "engine/ui_test_driver.h"
#include "features/survey/survey_popup_arguments.h"
#include "features/survey/survey_scenes.h"
#include "foundation/game_services.h"
#include "localization/localization.h"
#include "localization/text_asset_provider.h"
#include "localization/vellum_localization_wrapper.h"
#include "startup/back_key_service.h"
#include "startup/scene_loader.h"
#include "storage/test_environment.h"

namespace Plumvale2::Survey {
namespace {

using plumtest::Near;

// The same 9:16 shape as the 1080 x 1920 screen that the fixture restores.
constexpr plumtest::PictureSize kPicture{450, 800};

// Glyph pixels darker than the panel in a band of rows around canvas height `y`.
int InkIn(const engine::sdl::RgbaImage& frame, float y, float fromX, float toX) {
  return plumtest::DarkIn(frame, kPicture.Band(y, 8, fromX, toX));
}

class SurveyPopupPictureTest : public ::testing::Test {
 protected:
  // Runs before any fixture object exists, so the offscreen driver is chosen before the SdlWindow
  // member is constructed.
  static void SetUpTestSuite() {
    engine::sdl::UseOffscreenSoftwareVideo();
  }
  // The screen size is static and would otherwise carry over to later tests in the same process.
  ~SurveyPopupPictureTest() override { engine::Screen::SetSize(1080, 1920); }

  void Open(engine::SystemLanguage language) {
    using ServiceLocator::GameServices;
    // The localization is reset and the system language set before the wrapper is built, so the
    // second test does not keep the first one's language.
    KorvixGames::VellumLocalization::Localization::ResetForTests();
    engine::Application::SetSystemLanguage(language);
    texts = harness.Await(Localization::TextAssetProvider::Instantiate());
    localization = std::make_shared<Localization::VellumLocalizationWrapper>(*texts);
    // The popup is opened only after the stored language has been read, so its texts are looked up
    // in a settled language.
    harness.Await(WaitUntilRead(localization->Instance()));
    GameServices::RegisterService<Localization::ILocalization>(localization);
    SurveyScenes::Register({loader, backKey, {}});
    // A stand-in for the game below: a green field the popup dims.
    engine::SceneManager::Register("Game", [](engine::Scene& scene) {
      engine::GameObject* root = scene.CreateObject("Game");
      root->AddComponent<engine::Canvas>();
      engine::ui::Stretched("Field", root)->AddComponent<engine::Image>()->SetColor(engine::Color::FromBytes(90, 170, 90));
    });
    loader->LoadScene("Game", engine::LoadMode::Single);
    harness.Step();
    // Additive keeps the green field loaded beneath the popup, where the dimming check needs it.
    loader->LoadScene(SurveyScenes::kPopupScene, engine::LoadMode::Additive, std::make_shared<SurveyPopupArguments>());
    harness.StepSeconds(0.5);  // past the opening
  }
  const engine::sdl::RgbaImage& Picture(const std::string& name) {
    // One more step draws the current state before the frame is saved and returned.
    harness.Step();
    plumtest::SavePicture(window, std::filesystem::path(PLUM_PICTURE_DIR) / (name + ".png"), kPicture);
    return window.LastFrame();
  }
  // Points are canvas positions measured from the centre with y upwards: (0, 700) lies above the
  // panel, (-250, -330) on the button in its lower part.
  static void ExpectThePopup(const engine::sdl::RgbaImage& frame) {
    EXPECT_TRUE(Near(kPicture.At(frame, -400, 0), {250, 246, 236, 255})) << "the panel";
    // The field's (90, 170, 90) at 40 percent brightness is (36, 68, 36).
    EXPECT_TRUE(Near(kPicture.At(frame, 0, 700), {36, 68, 36, 255})) << "the game dimmed above it";
    EXPECT_TRUE(Near(kPicture.At(frame, -250, -330), {76, 160, 80, 255})) << "the OK button";
    // Counting dark pixels only shows that some text was drawn, so one limit serves both
    // languages; the tests check the title's and button's words through ReadText.
    EXPECT_GT(InkIn(frame, 305, -350, 350), 100) << "the title";
    EXPECT_GT(InkIn(frame, -115, -350, 350), 100) << "the description";
  }

  // The pointer is taken by value, so the suspended coroutine itself keeps the instance alive from
  // frame to frame.
  static engine::Task<void> WaitUntilRead(std::shared_ptr<KorvixGames::VellumLocalization::Localization> instance) {
    while (!instance->HasReadStoredLanguage()) co_await engine::NextFrame();
  }

  plumtest::TestEnvironment environment;
  // Declared before the driver and the window, which are built from it and destroyed before it.
  engine::TestHarness harness;
  engine::UiTestDriver ui{&harness};
  engine::sdl::SdlWindow window{harness.GetRuntime(), kPicture.WindowOptions()};
  std::shared_ptr<Localization::ITextAssetProvider> texts;
  std::shared_ptr<Localization::VellumLocalizationWrapper> localization;
  std::shared_ptr<SceneManagement::SceneLoader> loader = std::make_shared<SceneManagement::SceneLoader>();
  std::shared_ptr<BackKeyService> backKey = std::make_shared<BackKeyService>(BackKeyAction([] {}));
};

TEST_F(SurveyPopupPictureTest, InEnglish) {
  Open(engine::SystemLanguage::English);
  ExpectThePopup(Picture("survey_popup"));
  EXPECT_EQ(ui.ReadText("SurveyPopupTitle"), "Your opinion counts!");
  EXPECT_EQ(ui.ReadText("SurveyPopupOkLabel"), "Answer");
}

TEST_F(SurveyPopupPictureTest, InPortuguese) {
  Open(engine::SystemLanguage::Portuguese);
  ExpectThePopup(Picture("survey_popup_pt"));
  EXPECT_EQ(ui.ReadText("SurveyPopupTitle"), "Sua opinião conta!");
  EXPECT_EQ(ui.ReadText("SurveyPopupOkLabel"), "Responder");
}

}  // namespace
}  // namespace Plumvale2::Survey
