// The survey as a player meets it in the game scene, with its value served through the
// remote-configuration stand-in.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/player_prefs.h"
#include "engine/scene_manager.h"
#include "engine/ui_test_driver.h"
#include "features/survey/survey_scenes.h"
#include "foundation/fake_logger.h"
#include "foundation/game_services.h"
#include "hud/bars/hud_bars_builder.h"
#include "platform/local_remote_config_service.h"
#include "platform/url_opener.h"
#include "services/i_remote_config.h"
#include "services/remote_config.h"
#include "services/remote_config_firebase.h"
#include "startup/game_scene/game_scene_test_world.h"

namespace Plumvale2::Survey {
namespace {

using Bars = Hud::HudBarsBuilder;

// The two addresses differ, so the one opened shows which page was chosen, and the query string in
// the English one shows that the address arrives whole. Version 2 is the number the preference
// must hold once the page is opened.
constexpr const char* kSurveyValue =
    R"({"Survey": {"Version": 2, "MinimumBranchId": "Tier1_Branch02", "Url": "https://survey.example.test/pt",)"
    R"( "EnglishUrl": "https://survey.example.test/en?from=game"}})";

// Runs the real remote configuration and the game scene together. A test calls ServeRemoteValues
// first, so that the service is registered before OpenGame builds the scene, and then GrowTree to
// bring branches in.
class SurveyGameSceneTest : public ::testing::Test {
 protected:
  // Remote configuration as start-up makes it, over the stand-in whose fetch answers `body`.
  void ServeRemoteValues(const std::string& body) {
    engine::PlayerPrefs::SetString(KorvixGames::Firebase::RemoteConfigFirebase::kCreationDatePreference, "20260101");
    // The fetch lambda holds its own copy of `body`, because it runs on a worker and must not
    // depend on the caller's string.
    auto service = std::make_shared<platform::LocalRemoteConfigService>(
        "https://config.example.test/values", [body](const std::string&, std::stop_token) {
          return platform::LocalRemoteConfigService::HttpResult{200, body, ""};
        });
    remote = std::make_shared<KorvixGames::Firebase::RemoteConfig>(std::make_shared<plumtest::FakeLogger>(), service);
    // Awaiting Initialize() is not the end of the fetch; Initialized() is the task that tells when
    // the values are in, and it is polled below.
    world.harness.Await(remote->Initialize());
    // The fetch answers on a worker: wait for it in real time, without frames, so the game's
    // time-out never runs first however busy the machine is.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!remote->Initialized().IsCompleted() && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // ASSERT_TRUE needs a function returning void, which is why the helper hands its result over
    // through `remote`. On failure it returns before the service is registered.
    ASSERT_TRUE(remote->Initialized().IsCompleted());
    ServiceLocator::GameServices::RegisterService<KorvixGames::Firebase::IRemoteConfig>(remote);
  }
  void OpenGame() {
    world.OpenGameSceneAfterTheIntro();
    // The web view gets no first service and an address callback that goes to the recording
    // opener, so no browser is needed and Opened() can read the address back.
    SurveyScenes::Register({world.loader, world.backKey, {nullptr, [this](const std::string& url) { opener->Open(url); }}});
    world.harness.Step(2);
  }
  bool SurveyButtonShown() {
    // A group that was not created and one that is inactive both count as hidden.
    engine::GameObject* group = plumtest::GameSceneTestWorld::Named(Bars::kSurveyButtonGroup);
    return group != nullptr && group->ActiveInHierarchy();
  }
  // Credits the upgrade's cost and spends the same amount, so a cost of 100 gives +100 and -100
  // and the balance ends where it began. The next branch is upgraded before the tree, and one
  // frame then lets the scene react.
  void GrowTree() {
    const double cost = world.economy->GetTreeUpgradeCost();
    world.wallet->AddCredits("SC", cost, "tree_interactions");
    world.wallet->AddCredits("SC", -cost, "grow_tree");
    world.economy->GetNextBranch()->UpgradeItem(1);
    world.economy->UpgradeTree();
    world.harness.Step();
  }
  std::vector<std::string> Opened() const {
    std::vector<std::string> urls;
    // A missing member reads as an empty string instead of throwing, so records of other calls are
    // passed over. The order of the openings is kept.
    for (const auto& call : opener->Calls().Calls())
      if (call.value("call", "") == "Open") urls.push_back(call.value("url", ""));
    return urls;
  }

  plumtest::GameSceneTestWorld world;
  engine::UiTestDriver ui{&world.harness};
  std::shared_ptr<KorvixGames::Firebase::RemoteConfig> remote;
  // Record mode keeps the calls for Opened() to read.
  std::shared_ptr<platform::UrlOpener> opener = std::make_shared<platform::UrlOpener>(platform::UrlOpener::Mode::Record);
};

TEST_F(SurveyGameSceneTest, TheButtonAppearsWithItsBranchAndOpensThePage) {
  ServeRemoteValues(kSurveyValue);
  OpenGame();
  EXPECT_FALSE(SurveyButtonShown()) << "the survey's branch is not active yet";

  GrowTree();
  // One growth is not enough here, so the loop below grows the tree until two branches are active.
  EXPECT_FALSE(SurveyButtonShown()) << "a growth that leaves Tier1_Branch02 inactive";
  while (world.economy->GetActiveBranches().size() < 2) GrowTree();
  ASSERT_TRUE(SurveyButtonShown()) << "shown once Tier1_Branch02 is active";

  ASSERT_TRUE(ui.ClickButton(Bars::kSurveyButton));
  world.harness.Step(2);
  EXPECT_FALSE(SurveyButtonShown()) << "hidden by the tap";
  ASSERT_TRUE(engine::SceneManager::IsLoaded(SurveyScenes::kPopupScene));
  EXPECT_EQ(ui.ReadText("SurveyPopupTitle"), std::optional<std::string>("Your opinion counts!"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("LastAnsweredSurveyVersion"), 0) << "the invitation answers nothing";

  ASSERT_TRUE(ui.ClickButton("SurveyPopupOkButton"));
  world.harness.Step(3);
  EXPECT_FALSE(engine::SceneManager::IsLoaded(SurveyScenes::kPopupScene));
  ASSERT_TRUE(engine::SceneManager::IsLoaded(SurveyScenes::kWebViewScene));
  EXPECT_EQ(Opened(), std::vector<std::string>{"https://survey.example.test/en?from=game"}) << "the English page";
  // The answer is stored when the page opens, not when it closes. It now equals the record's
  // version, and 2 < 2 is false, so the survey is no longer valid.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("LastAnsweredSurveyVersion"), 2);

  ASSERT_TRUE(ui.ClickButton("WebViewCloseButton"));
  world.harness.Step(2);
  EXPECT_FALSE(engine::SceneManager::IsLoaded(SurveyScenes::kWebViewScene));
  // Another growth gives the button a fresh occasion to appear, so its absence comes from the
  // stored answer.
  GrowTree();
  EXPECT_FALSE(SurveyButtonShown()) << "an answered version is not offered again";
}

TEST_F(SurveyGameSceneTest, TheShippedDefaultOffersNothing) {
  // An empty object has no "Survey" member, so what the game does rests on the shipped default.
  ServeRemoteValues("{}");
  OpenGame();
  for (int i = 0; i < 4; ++i) GrowTree();
  EXPECT_FALSE(SurveyButtonShown());
}

// One unsafe address among the remote values: the schema checks types only, so the others are
// still served, and the survey alone is held back.
TEST_F(SurveyGameSceneTest, AnUnsafeAddressHoldsBackOnlyTheSurvey) {
  // The raw string needs the delimiter x because the text itself contains )" after alert(1).
  // Neither address is https, so the survey is refused in whichever language the game runs.
  ServeRemoteValues(R"x({"free-gacha-delay": 120, "Survey": {"Version": 2, "MinimumBranchId": "Tier1_Branch01",)x"
                    R"x( "Url": "javascript:alert(1)", "EnglishUrl": "data:text/html,hi"}})x");
  // Read before the scene opens: the neighbouring value came through the same fetch unharmed.
  EXPECT_EQ(remote->GetValue<int>("free-gacha-delay"), 120);
  OpenGame();
  GrowTree();
  EXPECT_FALSE(SurveyButtonShown());
}

}  // namespace
}  // namespace Plumvale2::Survey
