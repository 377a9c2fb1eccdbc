// Start-up as the game runs it, on the local stand-ins, over fresh data and config folders.
#include "startup/app_init/app_initializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "ads/ads.h"
#include "ads/i_ads.h"
#include "ads/i_ads_service.h"
#include "audio/i_audio_ambience.h"
#include "audio/i_audio_service.h"
#include "economy/i_automatic_collector.h"
#include "economy/i_game_economy_controller.h"
#include "economy/i_game_state_on_closing.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/player_prefs.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "features/breaking_news/breaking_news_scene.h"
#include "features/breaking_news/i_breaking_news_service.h"
#include "features/i_landmarks_service.h"
#include "foundation/events/answer_gdpr_event.h"
#include "foundation/game_services.h"
#include "foundation/i_analytics.h"
#include "foundation/i_analytics_settings_provider.h"
#include "foundation/i_event_manager.h"
#include "foundation/i_logger.h"
#include "foundation/i_timer_system.h"
#include "foundation/i_ui_mediator.h"
#include "foundation/threading_utility.h"
#include "gacha/i_overseers_gacha.h"
#include "hud/i_feedback_trigger.h"
#include "localization/i_localization.h"
#include "overseers/i_overseer_service.h"
#include "platform/ads/local_ad_sdk.h"
#include "platform/analytics/analytics_service.h"
#include "platform/analytics/local_analytics_service.h"
#include "platform/service_fault.h"
#include "platform/url_opener.h"
#include "qa/qa_tools_host.h"
#include "quests/i_quest_manager.h"
#include "services/analytics/firebase_initializer.h"
#include "services/consent/i_privacy_policy_gdpr.h"
#include "services/consent/popup_privacy_police_gdpr_scene.h"
#include "services/i_remote_config.h"
#include "services/notifications/game_local_notification_service.h"
#include "services/notifications/i_notification_service.h"
#include "services/review_webview/i_native_review_object.h"
#include "shop/i_shop_service.h"
#include "shop/shop_service.h"
#include "shop/virtual_products/i_virtual_product_service.h"
#include "startup/app_init/startup_error_screen.h"
#include "startup/application_popups.h"
#include "startup/game_scene/game_scene_builder.h"
#include "startup/i_back_key_service.h"
#include "startup/i_scene_loader.h"
#include "storage/i_credits.h"
#include "storage/i_database.h"
#include "storage/i_persistent_data.h"
#include "storage/test_environment.h"
#include "tree_view/i_fx_config_provider.h"

namespace Plumvale2 {
namespace {

namespace fs = std::filesystem;
using ServiceLocator::GameServices;

// The analytics stand-in, keeping the user properties it was given.
class PropertyRecordingAnalytics final : public platform::IAnalyticsService {
 public:
  platform::DependencyStatus CheckDependencies() override { return inner.CheckDependencies(); }
  void FixDependencies() override { inner.FixDependencies(); }
  std::optional<platform::AnalyticsUser> CurrentUser() const override { return inner.CurrentUser(); }
  void SignInAnonymously(std::function<void(platform::SignInResult)> done) override {
    inner.SignInAnonymously(std::move(done));
  }
  void SetAnalyticsCollectionEnabled(bool enabled) override { inner.SetAnalyticsCollectionEnabled(enabled); }
  void LogEvent(const std::string& name, const std::vector<platform::EventParameter>& parameters) override {
    inner.LogEvent(name, parameters);
  }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    // A later value for the same name replaces the earlier one, so a test reads the last value
    // sent.
    properties[name] = value;
    inner.SetUserProperty(name, value);
  }
  void SetUserId(const std::string& userId) override { inner.SetUserId(userId); }
  void SetTokenRegistrationOnInitEnabled(bool enabled) override { inner.SetTokenRegistrationOnInitEnabled(enabled); }
  void AddTokenReceivedHandler(std::function<void(const std::string&)> handler) override {
    inner.AddTokenReceivedHandler(std::move(handler));
  }
  void AddMessageReceivedHandler(std::function<void(const platform::PushMessage&)> handler) override {
    inner.AddMessageReceivedHandler(std::move(handler));
  }
  void Shutdown() override { inner.Shutdown(); }

  platform::LocalAnalyticsService inner;
  // Tests read this with operator[], which yields an empty string for a name that was not sent, so
  // a missing property shows up as a plain mismatch.
  std::map<std::string, std::string> properties;
};

// A service to look for: the label used in messages and as the key in firstSeen, and a check that
// it is registered now.
struct Watched {
  std::string name;
  bool (*present)();
};
// The interface type is fixed by the template argument, so the lambda captures nothing and
// converts to the plain function pointer that Watched holds.
template <typename T>
Watched Watch(const char* name) {
  return {name, [] { return GameServices::GetService<T>() != nullptr; }};
}

// The expected order of registration, which the order test walks from top to bottom. A service
// added to start-up belongs here at the place where it is registered; a row in the wrong place
// fails once the two services appear in different frames.
const std::vector<Watched>& TableOrder() {
  static const std::vector<Watched> order = {
      Watch<KorvixGames::ILogger>("ILogger"),
      Watch<KorvixGames::IAnalytics>("IAnalytics"),
      Watch<KorvixGames::Firebase::IRemoteConfig>("IRemoteConfig"),
      Watch<KorvixGames::Database::IDatabase>("IDatabase"),
      Watch<KorvixGames::IPersistentData>("IPersistentData"),
      Watch<OffGameTimer::IGameStateOnClosing>("IGameStateOnClosing"),
      Watch<IAnalyticsSettingsProvider>("IAnalyticsSettingsProvider"),
      Watch<KorvixGames::ICredits>("ICredits"),
      Watch<OverseerService::IOverseerService>("IOverseerService"),
      Watch<KxAudioService::IAudioService>("IAudioService"),
      Watch<Audio::IAudioAmbience>("IAudioAmbience"),
      Watch<KXUnity::Events::IEventManager>("IEventManager"),
      Watch<SceneManagement::ISceneLoader>("ISceneLoader"),
      Watch<IBackKeyService>("IBackKeyService"),
      Watch<Notifications::INotificationService>("INotificationService"),
      Watch<KXNativeReview::INativeReviewObject>("INativeReviewObject"),
      Watch<Timer::ITimerSystem>("ITimerSystem"),
      Watch<Localization::ILocalization>("ILocalization"),
      Watch<KorvixGames::IPrivacyPolicyGDPR>("IPrivacyPolicyGDPR"),
      Watch<KorvixGames::MaxMediator::IAds>("IAds"),
      Watch<Plumvale2::Ads::IAdsService>("IAdsService"),
      Watch<Quests::IQuestManager>("IQuestManager"),
      Watch<GameEconomy::IAutomaticCollector>("IAutomaticCollector"),
      Watch<GameEconomy::IGameEconomyController>("IGameEconomyController"),
      Watch<BreakingNews::IBreakingNewsService>("IBreakingNewsService"),
      Watch<VirtualProducts::IVirtualProductService>("IVirtualProductService"),
      Watch<Landmarks::ILandmarksService>("ILandmarksService"),
      Watch<IAP::IShopService>("IShopService"),
      Watch<Fx::IFxConfigProvider>("IFxConfigProvider"),
      Watch<UIService::IUIMediator>("IUIMediator"),
      Watch<FeedbackValueEffect::IFeedbackTrigger>("IFeedbackTrigger"),
      Watch<Gacha::IOverseersGacha>("IOverseersGacha"),
  };
  return order;
}

// Notes, frame by frame, which services have appeared, and what was there when the economy did.
class RegistrationWatcher final : public engine::Component {
 public:
  void Update() override { Look(); }
  void Look() {
    // Counted before looking, so the first look is frame 1 and 0 is left free to mean "before any
    // sighting".
    ++frame;
    // The first sighting alone is stored. A service that is registered again or removed later
    // keeps its original frame.
    for (const auto& watched : TableOrder())
      if (!firstSeen.count(watched.name) && watched.present()) firstSeen[watched.name] = frame;
    // Taken once, in the first frame where the economy can be found. Looking again later would
    // find the landmarks registered as well and would prove nothing about the order.
    if (GameServices::GetService<GameEconomy::IGameEconomyController>() && !economySeen) {
      economySeen = true;
      landmarksWithEconomy = GameServices::GetService<Landmarks::ILandmarksService>() != nullptr;
    }
  }
  int frame = 0;
  std::map<std::string, int> firstSeen;
  bool economySeen = false;
  // Starts as true, the value the order test rejects, so a run in which the economy is not seen
  // cannot pass by default.
  bool landmarksWithEconomy = true;
};

// One row of the launch table: the first fields set up the launch, the rest are what it must show.
// storedConsent has three states, and a stored refusal is not the same as no answer.
struct Case {
  const char* name;
  bool legacy;
  bool platformInCharge;
  std::optional<bool> storedConsent;  // agreed or refused on an earlier launch; none: never answered
  // When false, the test plants a missing-dependency fault in the analytics service before the
  // launch under test.
  bool serviceCheck;
  // What a launch shows
  bool popup;
  bool ads;
  std::optional<bool> mediatorConsent;  // what the ad SDK is told; none: the platform decides
  bool gameScene;
  int exitCode;
};

// One player's device for the length of a test. Launch builds the start-up object, Settle runs
// frames until there is something to check, Answer replies to the consent popup, and Relaunch
// closes the game but keeps its folders. After Relaunch, call Launch before using startup again,
// since the pointer still refers to the earlier runtime's object.
class StartupWorld {
 public:
  StartupWorld() {
    Reset();
    // The handler just records the request, so the test process lives on and can check that a quit
    // was asked for.
    engine::Application::SetQuitHandler([this] { quitAsked = true; });
  }
  // The body runs before the members are destroyed, so the harness is still there for Quit to use.
  // The data path is set back before the copied folder is deleted, so it does not point at a
  // folder that is gone.
  ~StartupWorld() {
    Quit();
    Reset();
    platform::ServiceFault::ResetForTests();
    if (!dataCopy.empty()) {
      engine::Application::SetDataPath({});
      fs::remove_all(dataCopy);
    }
  }

  // Clears state held in statics, which would otherwise pass from one launch to the next, such as
  // start-up's exit code. Planted service faults are not touched here; the destructor clears
  // those.
  static void Reset() {
    KorvixGames::MaxMediator::Ads::ResetForTests();
    KorvixGames::Firebase::Analytics::Wrappers::FirebaseInitializer::ResetForTests();
    LocalNotification::GameLocalNotificationService::ResetForTests();
    AppInitializer::ResetForTests();
    KorvixGames::ThreadingUtility::ResetForTests();
  }

  AppInitializer* Launch(bool legacy = true, bool platformInCharge = false) {
    GameSceneBuilder::Register();
    BreakingNews::BreakingNewsScene::Register();
    Popups::ApplicationPopups::Register();
    IAP::ShopService::RegisterLoadingScene();
    KorvixGames::PopupPrivacyPoliceGDPRScene::Register(std::make_shared<platform::UrlOpener>(platform::UrlOpener::Mode::Record));
    watcher = engine::GameObject::Create("Watcher")->AddComponent<RegistrationWatcher>();
    // Start-up changes scenes on its way to the game. The watcher has to outlive those changes to
    // see the late registrations, and its counts must still be there when the test reads them.
    engine::Object::DontDestroyOnLoad(watcher->gameObject());
    AppInitializer::Platforms platforms = AppInitializer::Platforms::Local();
    // A new recorder for each launch, so a property sent by the first launch cannot satisfy a
    // check made on the second.
    analytics = std::make_shared<PropertyRecordingAnalytics>();
    platforms.analytics = analytics;
    platforms.remoteConfig = nullptr;  // the shipped defaults, at once
    // Start-up calls this factory when it needs the ad SDK. The world keeps a shared pointer to
    // the same object, which lets a test ask what consent the SDK was told.
    platforms.adSdk = [this] {
      sdk = std::make_shared<platform::LocalAdSdk>(true);
      return sdk;
    };
    // The consent flow reports itself finished at once, so these launches do not wait for it.
    // platformInCharge is captured by value because the gate is used after Launch has returned.
    AppInitializer::ConsentGate gate{legacy, [] { return true; }, [platformInCharge] { return platformInCharge; }};
    auto* object = engine::GameObject::Create("AppInitializer");
    // The default options leave quitOnFailure off, so a failed step shows the error screen, whose
    // text and Quit button the failure tests use.
    startup = object->AddComponent<AppInitializer>(KorvixGames::LoggerConfig{}, std::move(platforms), gate,
                                                   AppInitializer::Options{});
    return startup;
  }

  // Runs start-up until it stops: the game started, the consent popup, or a failure.
  void Settle(bool stopAtPopup = true, int frames = 600) {
    // The frame limit keeps a stuck start-up from hanging the test. Running out of frames is not
    // reported here, so callers check the state they expected afterwards.
    for (int i = 0; i < frames; ++i) {
      harness.Step();
      if (startup->Failure()) break;
      // Both conditions are needed: the started flag alone does not show that the game scene has
      // finished loading.
      if (startup->IsGameStarted() && SceneLoaded(GameSceneBuilder::kSceneName)) break;
      // Callers pass false after answering, because the popup's scene may still be loaded in the
      // next frames and would end the wait before the game had started.
      if (stopAtPopup && SceneLoaded(KorvixGames::PopupPrivacyPoliceGDPRScene::kName)) break;
    }
    harness.Step(2);
  }

  void Answer(bool agree) {
    // The answer is stored before the event goes out. The event is what start-up listens for, so
    // the stored consent is already in place when it reacts.
    harness.Await(GameServices::Require<KorvixGames::IPrivacyPolicyGDPR>().SetConsent(agree));
    Plumvale2::AnswerGDPREvent event;
    GameServices::Require<KXUnity::Events::IEventManager>().DispatchEvent(event);
  }

  // The player closes the game: start-up's quit path, then a new runtime on the same folders.
  void Relaunch() {
    // FinishQuit runs the callback first, so the quit handlers can queue their saves, and then
    // lets the database workers drain them. The services are cleared only after that, and the new
    // runtime finds the saved data in the same folders.
    AppInitializer::FinishQuit([this] { harness.Restart(); });
    GameServices::Clear();
    Reset();
  }
  void Quit() {
    // Does nothing if no launch was made or the game was already closed, so the destructor can
    // call it in either case.
    if (startup == nullptr) return;
    AppInitializer::FinishQuit([this] { harness.Quit(); });
    GameServices::Clear();
    startup = nullptr;
  }

  static bool SceneLoaded(const std::string& name) {
    return engine::SceneManager::IsLoaded(name);
  }

  // A copy of the data folder without `relative`.
  void UseDataWithout(const fs::path& relative) {
    // Call this before Launch, so that start-up reads from the reduced copy; the real data folder
    // is left as it was. fs::remove does not complain about a file that isn't there, so a mistyped
    // name leaves the data whole and shows up as a launch that fails to fail.
    dataCopy = harness.PersistentDataPath().parent_path() / "data_copy";
    fs::remove_all(dataCopy);
    fs::copy(engine::Application::DataPath(), dataCopy, fs::copy_options::recursive);
    fs::remove(dataCopy / relative);
    engine::Application::SetDataPath(dataCopy);
  }

  // The order of these members matters: they are built from the top and destroyed from the bottom.
  // The harness comes after the environment, and the UI driver, which holds a pointer to the
  // harness, comes after both.
  plumtest::TestEnvironment environment;
  engine::TestHarness harness;
  engine::UiTestDriver ui{&harness};
  engine::LogCapture log;
  AppInitializer* startup = nullptr;
  RegistrationWatcher* watcher = nullptr;
  std::shared_ptr<PropertyRecordingAnalytics> analytics;
  std::shared_ptr<platform::LocalAdSdk> sdk;
  bool quitAsked = false;
  // Empty unless UseDataWithout was called; the destructor takes that as the sign that there is
  // nothing to delete.
  fs::path dataCopy;
};

class AppInitializerTableTest : public ::testing::TestWithParam<Case> {};

TEST_P(AppInitializerTableTest, TheGateDecidesWhatALaunchShows) {
  const Case& c = GetParam();
  StartupWorld world;
  // This asks whether an answer exists, not whether it was yes. For StoredRefused the optional
  // holds false, so the block still runs: the first launch shows the popup, Answer(false) stores
  // the refusal, and the relaunch is expected to skip the popup, create the ads and tell the SDK
  // false.
  if (c.storedConsent) {
    world.Launch(true, false);
    world.Settle();
    ASSERT_TRUE(StartupWorld::SceneLoaded(KorvixGames::PopupPrivacyPoliceGDPRScene::kName));
    world.Answer(*c.storedConsent);
    world.Settle(false);
    ASSERT_TRUE(world.startup->IsGameStarted())
        << world.startup->CurrentStep() << (world.startup->Failure() ? world.startup->Failure()->message : "");
    world.Relaunch();
  }
  // Planted after the preparing launch, so the fault affects the launch under test alone, and
  // before Launch, because start-up makes this check early.
  if (!c.serviceCheck) platform::ServiceFault::SetForTests("analytics", "dependencies_missing");
  world.Launch(c.legacy, c.platformInCharge);
  world.Settle();

  EXPECT_EQ(StartupWorld::SceneLoaded(KorvixGames::PopupPrivacyPoliceGDPRScene::kName), c.popup);
  // The ad service is expected only once consent is settled: in LegacyFirstLaunch the popup is
  // still waiting, so there must be none.
  const auto ads = GameServices::GetService<KorvixGames::MaxMediator::IAds>();
  EXPECT_EQ(ads != nullptr, c.ads);
  // An empty mediatorConsent skips this check, as in PlatformInCharge, where the ads exist but the
  // table makes no claim about what the SDK is told.
  if (ads && c.mediatorConsent) {
    world.harness.StepSeconds(2);  // the SDK starts and is told
    ASSERT_TRUE(world.sdk);
    EXPECT_EQ(world.sdk->HasUserConsent(), *c.mediatorConsent);
  }
  EXPECT_EQ(StartupWorld::SceneLoaded(GameSceneBuilder::kSceneName), c.gameScene);
  EXPECT_EQ(AppInitializer::ExitCode(), c.exitCode);
  if (!c.serviceCheck) {
    EXPECT_TRUE(world.log.Contains(engine::LogType::Error, "[AppInitializer] Could not start Firebase, closing App"));
    // This quit comes without a button press, although quitOnFailure is off: a failed service
    // check closes the game by itself.
    EXPECT_TRUE(world.quitAsked);
    EXPECT_EQ(GameServices::GetService<KorvixGames::Database::IDatabase>(), nullptr) << "no database is opened";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Consent, AppInitializerTableTest,
    ::testing::Values(
        // name, legacy, platform, stored, check -> popup, IAds, consent, GameScene, exit
        Case{"LegacyFirstLaunch", true, false, std::nullopt, true, true, false, std::nullopt, false, 0},
        Case{"PlatformInCharge", false, true, std::nullopt, true, false, true, std::nullopt, true, 0},
        Case{"StoredAgreed", true, false, true, true, false, true, true, true, 0},
        Case{"StoredRefused", true, false, false, true, false, true, false, true, 0},
        Case{"NoFormStoredAgreed", false, false, true, true, false, true, true, true, 0},
        Case{"ServiceCheckFails", true, false, std::nullopt, false, false, false, std::nullopt, false, 1}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Launched with the platform in charge, so no popup interrupts the run and the whole sequence can
// be watched in one go.
TEST(AppInitializerTest, RegistersInTheTablesOrderAndTheEconomyBeforeItsInitEnds) {
  StartupWorld world;
  world.Launch(false, true);
  world.Settle();
  ASSERT_TRUE(world.startup->IsGameStarted()) << world.startup->CurrentStep();
  int previous = 0;
  std::string previousName;
  for (const auto& watched : TableOrder()) {
    // Stops the test here, because the lookup below would otherwise insert frame 0 for the missing
    // name and report a misleading order.
    ASSERT_TRUE(world.watcher->firstSeen.count(watched.name)) << watched.name << " never registered";
    // Equal frames pass, since several services may register between two looks. Frames 3, 3, 5 are
    // accepted; 3, 5, 4 fails at the third service, and the message names it and the one before.
    EXPECT_GE(world.watcher->firstSeen[watched.name], previous) << watched.name << " before " << previousName;
    previous = world.watcher->firstSeen[watched.name];
    previousName = watched.name;
  }
  EXPECT_TRUE(world.watcher->economySeen);
  EXPECT_FALSE(world.watcher->landmarksWithEconomy) << "the landmarks register after their Init";
  // Strictly earlier this time: the economy must be visible at least one frame before the next
  // service in the table. That holds only if it is registered before its Init has been waited for.
  EXPECT_LT(world.watcher->firstSeen["IGameEconomyController"], world.watcher->firstSeen["IBreakingNewsService"])
      << "the economy is found while its Init runs";
}

// The panel's host object and its button are checked separately, and both must follow the build
// switch.
TEST(AppInitializerTest, ADevelopmentBuildStartsWithTheQAPanelAndAReleaseBuildWithout) {
  for (const bool development : {true, false}) {
    SCOPED_TRACE(development ? "development" : "release");
    StartupWorld world;  // its harness drops the application's overrides: the switch comes after
    engine::Application::SetDevelopmentBuild(development);
    world.Launch(false, true);
    world.Settle();
    ASSERT_TRUE(world.startup->IsGameStarted()) << world.startup->CurrentStep();
    EXPECT_EQ(engine::Object::FindObjectOfType<QAToolsPanel::QAToolsHost>() != nullptr, development);
    EXPECT_EQ(engine::GameObject::Find(QAToolsPanel::QAToolsHost::kButtonName) != nullptr, development);
  }
  // Removes the override left by the last pass, so the release setting does not carry over into
  // later tests.
  engine::Application::SetDevelopmentBuild(std::nullopt);
}

TEST(AppInitializerTest, TheSecondLaunchCountsTwoSessionsAndAQuitAndRestartKeepsEverything) {
  StartupWorld world;
  world.Launch(false, true);
  world.Settle();
  ASSERT_TRUE(world.startup->IsGameStarted());
  // A first launch on fresh folders counts itself, so the property is 1 rather than 0.
  EXPECT_EQ(world.analytics->properties["cumulative_sessions"], "1");
  auto& wallet = GameServices::Require<KorvixGames::ICredits>();
  wallet.AddCredits("SC", 1234, "tree_interactions");
  // Read back instead of worked out from 1234, so the test does not depend on the opening balance.
  // The value is copied because the wallet reference belongs to this runtime and must not be used
  // after Relaunch.
  const double money = wallet.GetCreditValue("SC");

  world.Relaunch();
  world.Launch(false, true);
  world.Settle();
  ASSERT_TRUE(world.startup->IsGameStarted());
  // The count is checked in two places: the preference, which has to survive the restart to reach
  // 2, and the property sent to this launch's new recorder.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(AppInitializer::kSessionsPreference), 2);
  EXPECT_EQ(world.analytics->properties["cumulative_sessions"], "2");
  EXPECT_EQ(GameServices::Require<KorvixGames::ICredits>().GetCreditValue("SC"), money) << "the quit saved the wallet";
}

TEST(AppInitializerTest, ASecondConsentAnswerWhileTheGameStartsDoesNotStartItTwice) {
  StartupWorld world;
  world.Launch(true, false);
  world.Settle();
  ASSERT_TRUE(StartupWorld::SceneLoaded(KorvixGames::PopupPrivacyPoliceGDPRScene::kName));
  // The first answer sets isGameStarting before the modules are built, and that flag is what makes
  // the second one harmless. isGameStarted would come too late to stop it.
  world.Answer(true);
  world.Answer(true);  // before the first has built the modules
  world.Settle(false);
  EXPECT_TRUE(world.startup->IsGameStarted());
  // The failure's text is read only if the expectation fails, which is exactly when the optional
  // holds a value.
  EXPECT_FALSE(world.startup->Failure().has_value())
      << world.startup->Failure()->step << ": " << world.startup->Failure()->message;
  // A second run through the modules would reach the ad mediator again and log this error, so its
  // absence shows that they were built once.
  EXPECT_FALSE(world.log.Contains(engine::LogType::Error, "Ads was already initialized"));
}

// Pairs a data file with the step that cannot finish without it. The step text must match
// start-up's own wording exactly, as it is compared with the failure record, the log and the
// screen.
struct FailingStep {
  const char* name;
  const char* missing;  // a data file left out
  const char* step;     // the step the screen names
};

class AppInitializerFailureTest : public ::testing::TestWithParam<FailingStep> {};

TEST_P(AppInitializerFailureTest, AFailedStepStopsThereAndSaysSo) {
  const FailingStep& c = GetParam();
  StartupWorld world;
  world.UseDataWithout(c.missing);
  world.Launch(false, true);  // the logger's production switch is off
  world.Settle();
  // Must stop the test if there is no failure, since the lines below read through the optional.
  ASSERT_TRUE(world.startup->Failure().has_value());
  EXPECT_EQ(world.startup->Failure()->step, c.step);
  EXPECT_FALSE(StartupWorld::SceneLoaded(GameSceneBuilder::kSceneName));
  // This service is the last in TableOrder, so finding it would mean that the sequence had run on
  // past the failed step.
  EXPECT_EQ(GameServices::GetService<Gacha::IOverseersGacha>(), nullptr) << "nothing later is registered";
  EXPECT_EQ(AppInitializer::ExitCode(), 1);
  EXPECT_TRUE(world.log.Contains(engine::LogType::Error, std::string("Start-up failed at \"") + c.step));
  EXPECT_EQ(world.ui.ReadText(StartupErrorScreen::kTitleText), std::optional<std::string>("Plumvale 2 could not start"));
  EXPECT_EQ(world.ui.ReadText(StartupErrorScreen::kStepText), std::optional<std::string>(c.step));
  EXPECT_EQ(world.ui.ReadText(StartupErrorScreen::kMessageText), std::optional(world.startup->Failure()->message));
  // With quitOnFailure off, the error screen waits for the player. The click is followed by a
  // frame, so that the quit request can reach the handler that sets quitAsked.
  ASSERT_TRUE(world.ui.ClickButton(StartupErrorScreen::kQuitButton));
  world.harness.Step();
  EXPECT_TRUE(world.quitAsked);
}

// The two rows fail at different depths: one among the early services, the other in the economy,
// after the consent gate has been passed.
INSTANTIATE_TEST_SUITE_P(Steps, AppInitializerFailureTest,
                         ::testing::Values(FailingStep{"SoundConfig", "SoundConfig.json",
                                                       "A7: audio service and ambience (SoundConfig)"},
                                           FailingStep{"EconomyInit", "Configs/Tree/TreeConfig.json", "H5: economy"}),
                         [](const ::testing::TestParamInfo<FailingStep>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Plumvale2

namespace Plumvale2 {
namespace {

// Covers a lookup that fails, as opposed to a missing data file. The failure must carry the name
// of the step and of the absent interface.
TEST(AppInitializerTest, AServiceMissingAtALookupFailsItsStepByName) {
  StartupWorld world;
  world.Launch(true, false);
  world.Settle();
  ASSERT_TRUE(StartupWorld::SceneLoaded(KorvixGames::PopupPrivacyPoliceGDPRScene::kName));
  // The popup is a convenient pause: the audio services are already registered, while the ad
  // mediator, which looks this one up, is not built until the answer arrives.
  GameServices::DeregisterService<Audio::IAudioAmbience>();
  world.Answer(true);
  world.Settle(false);
  ASSERT_TRUE(world.startup->Failure().has_value());
  EXPECT_EQ(world.startup->Failure()->step, "G1: ad mediator");
  EXPECT_EQ(world.startup->Failure()->message, "IAudioAmbience is not registered");
  // The lookup fails before the mediator is registered, so no half-built ad service is left for
  // others to find.
  EXPECT_EQ(GameServices::GetService<KorvixGames::MaxMediator::IAds>(), nullptr);
  EXPECT_FALSE(StartupWorld::SceneLoaded(GameSceneBuilder::kSceneName));
  EXPECT_EQ(world.ui.ReadText(StartupErrorScreen::kMessageText),
            std::optional<std::string>("IAudioAmbience is not registered"));
}

}  // namespace
}  // namespace Plumvale2
