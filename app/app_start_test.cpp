/*
 * Runs the whole launch through AppStart::Start with local platforms and follows it from scene to
 * scene, clicking the consent buttons as a player would. One test takes the consent platform's
 * form, the other the game's own popup, which the build configuration selects when no flag is
 * given. Much of the app's state is static, so the fixture resets it on both sides of each test.
 */
#include "app/app_start.h"

#include <gtest/gtest.h>

#include <memory>

#include "ads/ads.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "foundation/game_services.h"
#include "foundation/threading_utility.h"
#include "platform/consent/consent_form_overlay.h"
#include "platform/consent/local_consent_platform.h"
#include "services/analytics/firebase_initializer.h"
#include "services/consent/cmp.h"
#include "services/consent/popup_privacy_police_gdpr_scene.h"
#include "services/notifications/game_local_notification_service.h"
#include "startup/app_init/app_initializer.h"
#include "startup/app_init/startup_scene.h"
#include "startup/game_scene/game_scene_builder.h"
#include "storage/test_environment.h"

namespace app {
namespace {

using KorvixGames::CMP::CMP;

// Needs an active scene, so the tests call it only after AppStart::Start and at least one step.
std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->Name(); }

class AppStartTest : public ::testing::Test {
 protected:
  AppStartTest() { Reset(); }
  // The order matters: the app finishes quitting while its services are still registered, then the
  // locator is emptied, and only then is the static state reset. The harness is a member, so it is
  // still alive when the quit callback uses it.
  ~AppStartTest() override {
    Plumvale2::AppInitializer::FinishQuit([this] { harness.Quit(); });
    ServiceLocator::GameServices::Clear();
    Reset();
  }
  // Called before each test too, so that nothing left in static state by an earlier test in the
  // same process can steer this one.
  static void Reset() {
    CMP::ResetForTests();
    KorvixGames::MaxMediator::Ads::ResetForTests();
    KorvixGames::Firebase::Analytics::Wrappers::FirebaseInitializer::ResetForTests();
    Plumvale2::LocalNotification::GameLocalNotificationService::ResetForTests();
    Plumvale2::AppInitializer::ResetForTests();
    KorvixGames::ThreadingUtility::ResetForTests();
  }
  // The stand-ins, with the remote configuration on its shipped defaults at once.
  static AppStart::Options WithPlatforms(AppStart::Options options) {
    options.platforms = Plumvale2::AppInitializer::Platforms::Local();
    options.platforms->remoteConfig = nullptr;
    return options;
  }
  void StepUntilLoaded(const std::string& scene) {
    // Gives up quietly after 600 steps, so a scene that never loads shows up as a failed
    // expectation in the caller and not as a hang.
    for (int i = 0; i < 600 && !engine::SceneManager::IsLoaded(scene); ++i) harness.Step();
  }

  plumtest::TestEnvironment environment;
  engine::TestHarness harness;
  engine::UiTestDriver ui{&harness};
};

TEST_F(AppStartTest, TheAppOpensInTheConsentSceneAndGoesOnOnceConsentIsGiven) {
  auto consent = std::make_shared<platform::LocalConsentPlatform>();
  AppStart::Options options;
  options.useLegacyGDPRFlow = false;  // the consent platform's flow
  AppStart::Start(consent, WithPlatforms(options));
  harness.Step();
  EXPECT_EQ(ActiveScene(), AppStart::kFirstScene);

  // The platform's answer is waited for before stepping, so the next check proves that the scene
  // is held by the unanswered form and not by a late update.
  consent->WaitForUpdates();
  harness.Step(3);
  EXPECT_EQ(ActiveScene(), AppStart::kFirstScene) << "held until the form is answered";
  ASSERT_TRUE(ui.ClickButton("ConsentFormConsentButton"));
  harness.Step(2);
  EXPECT_EQ(ActiveScene(), Plumvale2::StartupScene::kSceneName);
  // The answer must also be stored in the preferences, not just acted on in this run.
  EXPECT_EQ(engine::PlayerPrefs::GetString(CMP::kResultPreference), "HAS_CONSENT");
  StepUntilLoaded(Plumvale2::GameSceneBuilder::kSceneName);
  EXPECT_EQ(ActiveScene(), Plumvale2::GameSceneBuilder::kSceneName) << "the platform is in charge: no popup";
  consent->Shutdown();
}

TEST_F(AppStartTest, AsShippedAFirstLaunchAsksWithTheGamesOwnConsentPopup) {
  auto consent = std::make_shared<platform::LocalConsentPlatform>();
  // The empty options leave the flow flag unset, so Start takes the overload without one and the
  // build configuration decides.
  AppStart::Start(consent, WithPlatforms({}));
  EXPECT_TRUE(CMP::UsesLegacyGDPRFlow()) << "data/BuildConfig: the shipped build uses the legacy flow";
  StepUntilLoaded(KorvixGames::PopupPrivacyPoliceGDPRScene::kName);
  EXPECT_EQ(ActiveScene(), KorvixGames::PopupPrivacyPoliceGDPRScene::kName);
  // No ads service may be registered while the popup is open; the same lookup must succeed once
  // Accept has led on to the game scene.
  EXPECT_EQ(ServiceLocator::GameServices::GetService<KorvixGames::MaxMediator::IAds>(), nullptr);

  ASSERT_TRUE(ui.ClickButton("AcceptButton"));
  StepUntilLoaded(Plumvale2::GameSceneBuilder::kSceneName);
  EXPECT_EQ(ActiveScene(), Plumvale2::GameSceneBuilder::kSceneName);
  EXPECT_FALSE(engine::SceneManager::IsLoaded(KorvixGames::PopupPrivacyPoliceGDPRScene::kName));
  EXPECT_NE(ServiceLocator::GameServices::GetService<KorvixGames::MaxMediator::IAds>(), nullptr);
  consent->Shutdown();
}

}  // namespace
}  // namespace app
