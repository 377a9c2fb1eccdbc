/*
 * Drives the survey popup and the survey page as a player would, then checks what is left behind:
 * loaded scenes, the stored version, recorded addresses and log lines. The fixture registers both
 * scene builders with a loader, a back-key service and a recording opener that the tests share
 * with the scenes. Tests open a scene with its argument record, press buttons by object name and
 * step frames. Scene changes are looked at only after stepping the harness.
 */
#include "features/survey/survey_scenes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/player_prefs.h"
#include "engine/scene_manager.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "features/survey/survey_manager.h"
#include "features/survey/survey_popup_arguments.h"
#include "features/survey/survey_web_view_args.h"
#include "platform/url_opener.h"
#include "services/i_remote_config.h"
#include "startup/back_key_service.h"
#include "startup/scene_loader.h"
#include "storage/test_environment.h"

namespace Plumvale2::Survey {
namespace {

// Answers the key "Survey" with the given JSON and other keys with empty text, so a SurveyManager
// built on it sees this one record.
class OneRecord final : public KorvixGames::Firebase::IRemoteConfig {
 public:
  explicit OneRecord(std::string text) : text(std::move(text)) {}
  std::string GetValue(const std::string& key) override { return key == "Survey" ? text : ""; }
  std::string GetDefaultValue(const std::string&) override { return ""; }
  void LogError(const std::string&) override {}
  using IRemoteConfig::GetValue;
  std::string text;
};

std::shared_ptr<SurveyManager> Manager(int version, const std::string& url) {
  return std::make_shared<SurveyManager>(
      std::make_shared<OneRecord>(R"({"Version": )" + std::to_string(version) +
                                  R"(, "MinimumBranchId": "Tier1_Branch01", "Url": ")" + url + R"("})"),
      nullptr);
}

// The two scenes over a loader, a back key and the URL opener in record mode; the web view has
// no HTTPS client, so its page fails to load at once and nothing leaves the machine.
class SurveyScenesTest : public ::testing::Test {
 protected:
  // The body runs after the members below are built, so the scenes share the very loader and back
  // key the tests use. The lambda looks up opener at each call.
  SurveyScenesTest() {
    SurveyScenes::Register({loader, backKey, {nullptr, [this](const std::string& url) { opener->Open(url); }}});
  }

  void OpenPopup() {
    auto args = std::make_shared<SurveyPopupArguments>();
    args->OnOpenSurvey = [this] { ++opened; };
    loader->LoadScene(SurveyScenes::kPopupScene, engine::LoadMode::Additive, args);
    harness.Step(2);
    // A fatal check in a helper ends only the helper; the calling test still runs on.
    ASSERT_TRUE(engine::SceneManager::IsLoaded(SurveyScenes::kPopupScene));
  }
  void OpenPage(std::shared_ptr<SurveyManager> manager) {
    auto args = std::make_shared<SurveyWebViewArgs>();
    args->surveyManager = std::move(manager);
    loader->LoadScene(SurveyScenes::kWebViewScene, engine::LoadMode::Additive, args);
    // There is no check for a loaded scene here, because a refused address must have closed it
    // again by this point.
    harness.Step(2);
  }
  // Keeps the order of the recorded calls, so a comparison with a list also catches a page opened
  // twice.
  std::vector<std::string> Opened() const {
    std::vector<std::string> urls;
    for (const auto& call : opener->Calls().Calls())
      if (call.value("call", "") == "Open") urls.push_back(call.value("url", ""));
    return urls;
  }

  // Members are built top to bottom and destroyed in reverse, so the environment and harness
  // outlive the driver, loader and services below them.
  plumtest::TestEnvironment environment;
  engine::TestHarness harness;
  engine::UiTestDriver ui{&harness};
  std::shared_ptr<SceneManagement::SceneLoader> loader = std::make_shared<SceneManagement::SceneLoader>();
  int exitPopups = 0;
  // Counts the presses that reach the exit action, which shows whether a popup's back-key entry
  // took the press.
  std::shared_ptr<BackKeyService> backKey = std::make_shared<BackKeyService>(BackKeyAction([this] { ++exitPopups; }));
  std::shared_ptr<platform::UrlOpener> opener = std::make_shared<platform::UrlOpener>(platform::UrlOpener::Mode::Record);
  int opened = 0;
};

TEST_F(SurveyScenesTest, OkOpensThePageOnceAndClosesThePopup) {
  OpenPopup();
  ASSERT_TRUE(ui.ClickButton("SurveyPopupOkButton"));
  static_cast<void>(ui.ClickButton("SurveyPopupOkButton"));  // a second press in the same frame
  harness.Step(2);
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(engine::SceneManager::IsLoaded(SurveyScenes::kPopupScene));
  // With the popup gone this press reaches the exit action and takes exitPopups from 0 to 1.
  backKey->ExecuteBackKey();
  EXPECT_EQ(exitPopups, 1) << "the popup's back-key entry went with it";
}

TEST_F(SurveyScenesTest, TheCloseButtonAndTheBackKeyCloseWithoutOpeningThePage) {
  for (const bool byBackKey : {false, true}) {
    SCOPED_TRACE(byBackKey ? "back key" : "close button");
    // Both passes share one fixture, so this count starts over; exitPopups is left alone as it
    // must stay 0 throughout.
    opened = 0;
    OpenPopup();
    if (byBackKey) {
      // Waits three times kTransitionSeconds (0.2) before the key is pressed.
      harness.StepSeconds(0.6);
      backKey->ExecuteBackKey();
    } else {
      ASSERT_TRUE(ui.ClickButton("SurveyPopupCloseButton"));
      harness.Step();
      static_cast<void>(ui.ClickButton("SurveyPopupOkButton"));  // during the exit: too late
      harness.StepSeconds(0.5);
    }
    harness.Step(2);
    EXPECT_FALSE(engine::SceneManager::IsLoaded(SurveyScenes::kPopupScene));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(exitPopups, 0);
  }
}

TEST_F(SurveyScenesTest, OpeningThePageAnswersItEvenWhenItIsClosedAtOnce) {
  OpenPage(Manager(4, "https://survey.example.test/pt"));
  // Checked before the close button is pressed, so the stored 4 comes from opening the page and
  // not from closing it.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("LastAnsweredSurveyVersion"), 4);
  EXPECT_EQ(Opened(), std::vector<std::string>{"https://survey.example.test/pt"}) << "the page in the system browser";
  EXPECT_EQ(ui.ReadText("WebViewPageUrl"), std::optional<std::string>("https://survey.example.test/pt"));
  ASSERT_TRUE(ui.ClickButton("WebViewCloseButton"));
  harness.Step(2);
  EXPECT_FALSE(engine::SceneManager::IsLoaded(SurveyScenes::kWebViewScene));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("LastAnsweredSurveyVersion"), 4);
}

TEST_F(SurveyScenesTest, AnUnsafeAddressIsNeverOpenedNorAnswered) {
  for (const char* url : {"javascript:alert(1)", "http://survey.example.test/", "https://a@survey.example.test/", ""}) {
    SCOPED_TRACE(url);
    // A fresh capture for each address keeps an earlier pass's error line from satisfying this
    // one.
    engine::LogCapture log;
    OpenPage(Manager(4, url));
    EXPECT_FALSE(engine::SceneManager::IsLoaded(SurveyScenes::kWebViewScene));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "[SurveyWebView] the survey address is not a plain https address"));
    // An empty search text would match any line, so an address without characters is swapped for a
    // word.
    EXPECT_FALSE(log.Contains(engine::LogType::Error, url[0] ? url : "never")) << "the address stays out of the log";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LastAnsweredSurveyVersion"), 0);
    EXPECT_TRUE(Opened().empty());
  }
}

// Each reads its record under its own name, so a scene opened over it in the same frame changes nothing.
TEST_F(SurveyScenesTest, WithoutTheirRecordBothCloseWithAnErrorLine) {
  engine::SceneManager::Register("Other", [](engine::Scene&) {});
  for (const char* scene : {SurveyScenes::kPopupScene, SurveyScenes::kWebViewScene}) {
    SCOPED_TRACE(scene);
    engine::LogCapture log;
    loader->LoadScene(scene, engine::LoadMode::Additive);
    // This record has the popup's own argument type, so a lookup by latest record instead of scene
    // name would let the popup open without an error.
    loader->LoadScene("Other", engine::LoadMode::Additive, std::make_shared<SurveyPopupArguments>());
    harness.Step(3);
    EXPECT_FALSE(engine::SceneManager::IsLoaded(scene));
    EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "opened without its"));
    // Removes the extra scene so that the second pass starts like the first.
    loader->UnloadScene("Other");
    harness.Step(2);
  }
  EXPECT_EQ(engine::PlayerPrefs::GetInt("LastAnsweredSurveyVersion"), 0);
}

}  // namespace
}  // namespace Plumvale2::Survey
