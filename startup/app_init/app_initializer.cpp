/*
 * Starts the game as a chain of coroutines: basic services, timers, the session counter, the
 * consent gate, ads, the game's modules and finally the load of the game scene. Most steps
 * register a service in GameServices and later steps look it up there, so the order of the steps
 * follows their dependencies. Each step names itself first, and an exception in the chain ends in
 * Fail under that name. If consent is still unanswered, the chain stops at the popup scene and the
 * answer event carries it on through AnswerGDPR, where isGameStarting and isGameStarted decide
 * what an answer does.
 */
#include "startup/app_init/app_initializer.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "ads/ads.h"
#include "ads/ads_service.h"
#include "ads/i_ads.h"
#include "ads/i_ads_service.h"
#include "audio/audio_ambience.h"
#include "audio/audio_control_system.h"
#include "audio/audio_service.h"
#include "audio/i_audio_ambience.h"
#include "audio/i_audio_service.h"
#include "audio/sound_config.h"
#include "economy/automatic_collector.h"
#include "economy/game_economy_controller.h"
#include "economy/game_state_on_closing.h"
#include "economy/i_automatic_collector.h"
#include "economy/i_game_economy_controller.h"
#include "economy/i_game_state_on_closing.h"
#include "economy/save_checkpoint.h"
#include "engine/application.h"
#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "engine/spawn.h"
#include "engine/time.h"
#include "features/breaking_news/breaking_news_service.h"
#include "features/breaking_news/i_breaking_news_service.h"
#include "features/i_landmarks_service.h"
#include "features/survey/survey_scenes.h"
#include "features/little_bird/little_bird_popup_scene.h"
#include "features/landmarks_service.h"
#include "foundation/analytics_settings_provider.h"
#include "foundation/app_analytics.h"
#include "foundation/application_state_relay.h"
#include "foundation/events/answer_gdpr_event.h"
#include "foundation/game_services.h"
#include "foundation/i_analytics.h"
#include "foundation/i_analytics_settings_provider.h"
#include "foundation/i_event_manager.h"
#include "foundation/i_logger.h"
#include "foundation/i_timer_system.h"
#include "foundation/i_ui_mediator.h"
#include "foundation/kx_event_manager.h"
#include "foundation/logger.h"
#include "foundation/threading_utility.h"
#include "foundation/timer_listener.h"
#include "foundation/timer_system.h"
#include "foundation/ui_mediator.h"
#include "gacha/i_overseers_gacha.h"
#include "gacha/overseers_gacha.h"
#include "gacha/ui/gacha_scene.h"
#include "hud/feedback_trigger.h"
#include "hud/i_feedback_trigger.h"
#include "hud/settings/settings_popup_scene.h"
#include "hud/welcome_back/welcome_back_scenes.h"
#include "localization/i_localization.h"
#include "localization/text_asset_provider.h"
#include "localization/vellum_localization_wrapper.h"
#include "overseers/i_overseer_service.h"
#include "overseers/overseer_service.h"
#include "overseers/ui/manager_assign_popup_scene.h"
#include "overseers/ui/manager_popup_scene.h"
#include "platform/ads/local_ad_sdk.h"
#include "platform/analytics/local_analytics_service.h"
#include "platform/analytics/local_attribution_sdk.h"
#include "platform/analytics/local_crash_report_log.h"
#include "platform/billing/local_billing_service.h"
#include "platform/http/http_client.h"
#include "platform/notifications/local_notification_platform.h"
#include "platform/review/local_store_review.h"
#include "platform/url_opener.h"
#include "qa/bug_report/click_up_tool_canvas.h"
#include "qa/commands/game_qa_commands.h"
#include "qa/commands/i_snapshot_store.h"
#include "qa/debug_console.h"
#include "quests/game_quest_kinds.h"
#include "quests/i_quest_manager.h"
#include "quests/quest_config_kinds.h"
#include "quests/quest_manager.h"
#include "quests/results/quest_results_manager.h"
#include "quests/ui/quests_panel.h"
#include "shop/ui/purchase_success_popup_scene.h"
#include "services/analytics/firebase_analytics.h"
#include "services/analytics/firebase_initializer.h"
#include "services/analytics/singular_analytics.h"
#include "services/consent/cmp.h"
#include "services/consent/consent_status.h"
#include "services/consent/i_privacy_policy_gdpr.h"
#include "services/consent/privacy_policy_gdpr.h"
#include "services/i_remote_config.h"
#include "services/notifications/game_local_notification_service.h"
#include "services/notifications/i_notification_service.h"
#include "services/notifications/notification_service.h"
#include "services/remote_config.h"
#include "services/remote_config_http.h"
#include "services/review_webview/i_native_review_object.h"
#include "services/review_webview/native_review_object.h"
#include "shop/i_shop_service.h"
#include "shop/shop_presets.h"
#include "shop/shop_products_config.h"
#include "shop/shop_service.h"
#include "shop/virtual_products/i_virtual_product_service.h"
#include "shop/virtual_products/virtual_product_service.h"
#include "startup/app_init/startup_error_screen.h"
#include "startup/app_init/game_snapshot_store.h"
#include "startup/application_popups.h"
#include "startup/back_key_service.h"
#include "startup/game_scene/game_root.h"
#include "startup/game_scene/game_scene_builder.h"
#include "startup/i_back_key_service.h"
#include "startup/i_scene_loader.h"
#include "startup/scene_loader.h"
#include "storage/credits.h"
#include "storage/database_provider.h"
#include "storage/database_tools.h"
#include "storage/i_credits.h"
#include "storage/i_database.h"
#include "storage/i_persistent_data.h"
#include "storage/persistent_data.h"
#include "storage/real_world_clocks.h"
#include "storage/resources_credits_config_provider.h"
#include "tree_view/fx_config_provider.h"
#include "tree_view/i_fx_config_provider.h"

namespace Plumvale2 {

namespace {

using ServiceLocator::GameServices;
namespace Firebase = KorvixGames::Firebase;
namespace Database = KorvixGames::Database;

constexpr const char* kGdprPopupScene = "PopupPrivacyPoliceGDPR";
constexpr const char* kNotificationChannelId = "Plumvale2";
constexpr const char* kNotificationChannelName = "Plumvale 2";
constexpr const char* kNotificationChannelDescription = "Plumvale 2 Notifications";
const std::vector<std::string> kCumulativePlacements = {"tree_interactions", "collect_fruits",
                                                        "touch_collector_upgrade", "grow_tree", "upgrade_branch"};

// A lookup a step cannot go on without: its absence fails the step by name, never a null
// dereference further on.
template <typename T>
std::shared_ptr<T> Lookup(const char* interfaceName) {
  auto service = GameServices::GetService<T>();
  if (!service) throw std::runtime_error(std::string(interfaceName) + " is not registered");
  return service;
}

// An exception_ptr cannot be read directly, so it is rethrown to reach its text. The pointer must
// not be null; both callers test it first. Something thrown that is not a std::exception gives the
// fixed text.
std::string Describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

// The platform set that runs on local implementations. It does not assign urlOpener, for which
// RegisterGameScreens handles the case of none being given.
AppInitializer::Platforms AppInitializer::Platforms::Local() {
  Platforms p;
  p.analytics = std::make_shared<platform::LocalAnalyticsService>();
  p.crashLog = std::make_shared<platform::LocalCrashReportLog>();
  p.attribution = std::make_shared<platform::LocalAttributionSdk>();
  p.remoteConfig = Firebase::MakeRemoteConfigService(std::make_shared<platform::HttpClient>());
  // A factory and not an object: the SDK is made only when InitializeKXAds calls it, which is
  // after the consent gate.
  p.adSdk = [] { return std::make_shared<platform::LocalAdSdk>(engine::Application::IsDevelopmentBuild()); };
  p.notifications = std::make_shared<platform::LocalNotificationPlatform>();
  p.review = std::make_shared<platform::LocalStoreReview>();
  // A catalogue that cannot be loaded is parsed as an empty object, so its absence alone does not
  // stop the start here.
  p.billing = std::make_shared<platform::LocalBillingService>(
      platform::LocalBillingService::ParseCatalogue(engine::Resources::LoadJson("Configs/Shop/StoreCatalogue").value_or(nlohmann::ordered_json::object())));
  return p;
}

// The choice of flow is read once, now. The other two are callables because their answers can
// change while start-up runs, so they are asked at the moment they matter.
AppInitializer::ConsentGate AppInitializer::ConsentGate::FromCMP() {
  using KorvixGames::CMP::CMP;
  return ConsentGate{CMP::UsesLegacyGDPRFlow(), [] { return CMP::IsCMPConsentFlowFinished(); },
                     [] { return CMP::IsCMPAvailable(); }};
}

AppInitializer::AppInitializer(KorvixGames::LoggerConfig loggerConfig, Platforms platforms, ConsentGate consent,
                               Options options)
    : loggerConfig(std::move(loggerConfig)),
      platforms(std::move(platforms)),
      consent(std::move(consent)),
      options(options) {}

AppInitializer::~AppInitializer() = default;

// Stays 0 until Fail sets it to 1, so a caller can tell a failed start from a normal quit.
int AppInitializer::ExitCode() { return exitCode; }
void AppInitializer::ResetForTests() { exitCode = 0; }

// The order matters: quitRuntime runs while the databases are still open, so whatever it triggers
// can still write. They are shut down last. An empty function is allowed and skipped.
void AppInitializer::FinishQuit(const std::function<void()>& quitRuntime) {
  if (quitRuntime) quitRuntime();
  KorvixGames::ThreadingUtility::RequestQuit();
  Database::DatabaseTools::ShutdownAll();
}

void AppInitializer::Awake() {
  isGameStarted = false;
  isGameStarting = false;
  // The object must outlive the single-mode scene loads made further down: the start-up coroutines
  // work on this component, and the state relay and timer listener are attached to the same
  // object.
  engine::Object::DontDestroyOnLoad(gameObject());
  if (engine::Application::IsDevelopmentBuild() && !debugConsole)
    debugConsole = std::make_shared<QAToolsPanel::DebugConsole>();
}

// With the legacy flow, start-up begins at once and consent is settled at the gate inside
// InitializeGame. Otherwise a routine first waits for the consent flow to finish, and no service
// is created before that.
void AppInitializer::Start() {
  if (consent.useLegacyGDPRFlow) {
    engine::Spawn(InitializeGame(engine::Handle<AppInitializer>(this)), "AppInitializer.InitializeGame");
    return;
  }
  Routines().Start([self = engine::Handle<AppInitializer>(this)](std::stop_token token) {
    return WaitForConsentFlow(self, token);
  });
}

// Looks once per frame. The handle is tested again after each wait because the component may be
// destroyed meanwhile, in which case nothing is started. An unset flowFinished counts as "not
// finished", so the loop then runs until the component goes or the token stops it.
engine::Task<void> AppInitializer::WaitForConsentFlow(engine::Handle<AppInitializer> self, std::stop_token token) {
  while (self && !(self->consent.flowFinished && self->consent.flowFinished())) co_await engine::NextFrame(token);
  if (self) engine::Spawn(InitializeGame(self), "AppInitializer.InitializeGame");
}

void AppInitializer::Update() {
  // `shop` stays null until step H9 has awaited the shop's Init, so frames during start-up do not
  // tick a half-initialized shop.
  if (shop) shop->Update(engine::Time::UnscaledDeltaTime());
}

void AppInitializer::OnApplicationQuit() {
  // The checkpoint exists only once the game has started; a quit during start-up finds none.
  if (checkpoint) checkpoint->Stop();
}

// Call it before the work it names: Fail reports whatever name was set last.
void AppInitializer::Step(std::string name) { currentStep = std::move(name); }

// Ends a start that cannot go on. `failure` is set first, because the error screen and the
// listeners are given its value, and because InitializeGame reads it to learn that InitServices
// gave up without throwing.
void AppInitializer::Fail(const std::string& message) {
  failure = StartupFailure{currentStep, message};
  exitCode = 1;
  // Straight to the engine's log: the tagged logger drops everything while its production
  // switch is off, and a failed start must never pass silently.
  engine::Log::Error(std::string("[") + kTag + "] Start-up failed at \"" + currentStep + "\": " + message);
  StartupErrorScreen::Show(*failure);
  failed.Invoke(*failure);
  // Without this option the application keeps running with the error screen shown, which leaves
  // the failure open to inspection.
  if (options.quitOnFailure) engine::Application::Quit();
}

// Runs steps A to F and, once consent is settled, the ads and the game. It takes a handle because
// the component can disappear while the coroutine is suspended. Whatever a step throws is kept in
// `error` and reported after the try block, and only if the component still exists.
engine::Task<void> AppInitializer::InitializeGame(engine::Handle<AppInitializer> self) {
  AppInitializer* me = self.Get();
  if (!me) co_return;
  std::exception_ptr error;
  try {
    co_await me->InitServices();
    // A failed service check is reported through Fail and a plain return, not by an exception.
    // Without this test start-up would run on with most services unregistered.
    if (me->failure) co_return;
    co_await me->InitTimers();
    me->Step("C: session counter");
    me->SetCumulativeSessions();
    me->Step("D: consent answer listener");
    // The event bus exists since step A8, and the listener has to be in place before the gate
    // below can load the popup, whose answer arrives as this event.
    Lookup<KXUnity::Events::IEventManager>("IEventManager")->AddEventListener(me, &AppInitializer::OnAnswerGDPR);
    me->listening = true;
    co_await me->InitAsyncServices();

    me->Step("F: consent gate");
    // When the platform's consent flow is in charge, the legacy question is never asked and the
    // game starts straight away. An unset callable means it is not in charge.
    if (me->consent.platformInCharge && me->consent.platformInCharge()) {
      // Set before the first wait, so that an answer event arriving while the ads are being set up
      // does not start the game a second time.
      me->isGameStarting = true;
      co_await me->InitializeKXAds();
      co_await me->StartGame();
    } else {
      auto gdpr = Lookup<KorvixGames::IPrivacyPolicyGDPR>("IPrivacyPolicyGDPR");
      const KorvixGames::ConsentStatus status = co_await gdpr->GetConsent();
      // Not a failure: the coroutine ends here with isGameStarting still false, which is how
      // AnswerGDPR knows that it has to start the game. Any stored answer goes on below, a refusal
      // included; the refusal only changes what the ads are told.
      if (status == KorvixGames::ConsentStatus::NotAnswered) {
        Lookup<SceneManagement::ISceneLoader>("ISceneLoader")->LoadScene(kGdprPopupScene, engine::LoadMode::Single);
        co_return;
      }
      me->isGameStarting = true;
      co_await me->InitializeKXAds();
      co_await me->StartGame();
    }
  } catch (...) {
    error = std::current_exception();
  }
  if (error && self) self->Fail(Describe(error));
}

// Builds the services that the rest of start-up looks up or receives. The failed service check
// leaves by a plain return after Fail; other errors leave as exceptions for InitializeGame to
// catch.
engine::Task<void> AppInitializer::InitServices() {
  Step("A1: logger");
  logger = std::make_shared<KorvixGames::Logger>(loggerConfig);
  GameServices::RegisterService<KorvixGames::ILogger>(logger);

  Step("A2: analytics and remote configuration service check");
  const bool available = co_await KorvixGames::Firebase::Analytics::Wrappers::FirebaseInitializer::CheckFirebaseDependencies(
      platforms.analytics);
  if (!available) {
    engine::Log::Error(std::string("[") + kTag + "] " + kServiceCheckFailed);
    Fail(kServiceCheckFailed);
    // Fail has already quit if quitOnFailure is set. This covers the other setting, so a failed
    // service check ends the application either way, unlike the other failures.
    if (!options.quitOnFailure) engine::Application::Quit();
    co_return;
  }
  Step("A2a: analytics logger (LoggerConfig)");
  // The analytics side gets a logger of its own, configured from an asset, beside the one made
  // from the constructor's loggerConfig. A missing asset fails the start; there is no fallback to
  // the first configuration.
  const auto analyticsLoggerConfig = KorvixGames::LoggerConfig::Load("LoggerConfig");
  if (!analyticsLoggerConfig) throw std::runtime_error("configuration asset \"LoggerConfig\" is missing or unreadable");
  auto analyticsLogger = std::make_shared<KorvixGames::Logger>(*analyticsLoggerConfig);

  Step("A2b: analytics");
  auto firebase = std::make_shared<KorvixGames::Firebase::Analytics::Wrappers::FirebaseAnalytics>(
      analyticsLogger, platforms.analytics, platforms.crashLog);
  auto appAnalytics = std::make_shared<KorvixGames::AppAnalytics>(analyticsLogger);
  auto attribution =
      std::make_shared<KorvixGames::SingularAnalytics::SingularAnalytics>(logger, platforms.attribution, firebase);
  appAnalytics->AddAnalyticsSystem(firebase);
  appAnalytics->AddAnalyticsSystem(attribution);
  appAnalytics->Init();
  // Registered twice on purpose of type: once as the concrete class and once, through
  // appAnalytics, as the general interface that later steps look up.
  GameServices::RegisterService<KorvixGames::Firebase::Analytics::Wrappers::FirebaseAnalytics>(firebase);
  GameServices::RegisterService<KorvixGames::IAnalytics>(appAnalytics->Analytics());

  Step("A2c: remote configuration");
  // The callback passes name and value pairs on as analytics user properties. It holds `firebase`
  // by shared pointer, so the target lives at least as long as the callback.
  auto remote = std::make_shared<Firebase::RemoteConfig>(
      analyticsLogger, platforms.remoteConfig, nullptr,
      [firebase](const std::string& name, const std::string& value) { firebase->SetUserProperty(name, value); });
  co_await remote->Initialize();
  co_await remote->Initialized();
  // Registered only after both waits, so a lookup never finds a remote configuration that is still
  // being initialized.
  GameServices::RegisterService<Firebase::IRemoteConfig>(remote);

  Step("A3: game database and key-value store");
  auto provider = Database::DatabaseProvider::Create(
      kDatabaseName, (engine::Application::PersistentDataPath() / (std::string(kDatabaseName) + ".db")).string(),
      Database::DataMigrationOptions::OnlyRegisterVersion, false);
  // Kept as a member because the wallet, the overseers, the audio service, the consent service and
  // the shop are built from the provider, not from the IDatabase registered below.
  databaseProvider = provider;
  co_await provider->Initialized();
  // The optional pause falls between opening the database and registering it, so lookups of
  // IDatabase find nothing while it lasts. Zero or a negative value skips it.
  if (options.databasePauseSeconds > 0) co_await engine::Delay(options.databasePauseSeconds);
  GameServices::RegisterService<Database::IDatabase>(provider->GetDatabase(false));
  auto persistentData = co_await KorvixGames::PersistentData::Create(provider);
  GameServices::RegisterService<KorvixGames::IPersistentData>(persistentData);

  Step("A4: session-end record");
  relay = gameObject()->AddComponent<KorvixGames::ApplicationStateRelay>();
  // Both callables are evaluated when the record asks, not now: at this point there is no economy
  // yet, as it is registered in step H5. Until then the second one returns null, which stands for
  // "no state source".
  sessionEnd = std::make_shared<OffGameTimer::GameStateOnClosing>(
      persistentData, relay,
      [] { return GameRoot::IsInitialized(); },
      [] {
        const auto economy = GameServices::GetService<GameEconomy::IGameEconomyController>();
        return economy ? economy->PowerRainStateSource() : nullptr;
      });
  GameServices::RegisterService<OffGameTimer::IGameStateOnClosing>(sessionEnd);

  Step("A5: credits wallet");
  auto analytics = Lookup<KorvixGames::IAnalytics>("IAnalytics");
  auto settings = std::make_shared<AnalyticsSettingsProvider>(analytics, kCumulativePlacements);
  GameServices::RegisterService<IAnalyticsSettingsProvider>(settings);
  // The wallet reports through the settings provider, which wraps analytics together with the list
  // of cumulative placements, and not through analytics directly.
  wallet = std::make_shared<KorvixGames::Credits>(std::make_shared<KorvixGames::ResourcesCreditsConfigProvider>(),
                                                  databaseProvider, settings);
  co_await wallet->Init();
  GameServices::RegisterService<KorvixGames::ICredits>(wallet);
  // Subscribed after Init, so neither handler can reach a wallet that is still loading. Both hold
  // it weakly: the subscriptions do not prolong its life, and an event after its end does nothing.
  walletSubscriptions.push_back(relay->FocusChanged.Add([target = std::weak_ptr<KorvixGames::Credits>(wallet)](bool focus) {
    if (const auto held = target.lock()) held->OnApplicationFocus(focus);
  }));
  walletSubscriptions.push_back(relay->Quitting.Add([target = std::weak_ptr<KorvixGames::Credits>(wallet)] {
    if (const auto held = target.lock()) held->OnApplicationQuit();
  }));

  Step("A6: overseer service");
  auto overseers = co_await OverseerService::OverseerService::Create(databaseProvider, analytics);
  GameServices::RegisterService<OverseerService::IOverseerService>(overseers);

  Step("A7: audio service and ambience (SoundConfig)");
  const KxAudioService::Configs::SoundConfig soundConfig = KxAudioService::Configs::SoundConfig::Load();
  auto audio = co_await KxAudioService::AudioService::Create(databaseProvider, soundConfig);
  // The limits are set before the service is registered, so no lookup can get it without them.
  audio->SetBGMVolumes(soundConfig.BgmMinVolume, soundConfig.BgmMaxVolume);
  audio->SetSFXVolumes(soundConfig.SfxMinVolume, soundConfig.SfxMaxVolume);
  GameServices::RegisterService<KxAudioService::IAudioService>(audio);
  GameServices::RegisterService<Audio::IAudioAmbience>(std::make_shared<Audio::AudioAmbience>(audio));

  Step("A8: event bus");
  // Has to be registered before step D, which adds the consent listener to it, and before the
  // quests, which take it in step H3.
  GameServices::RegisterService<KXUnity::Events::IEventManager>(std::make_shared<KXUnity::Events::KXEventManager>());

  Step("A9: scene loader");
  // Made before the back key step, because the action that opens the exit popup is built over this
  // same loader.
  auto loader = std::make_shared<SceneManagement::SceneLoader>();
  GameServices::RegisterService<SceneManagement::ISceneLoader>(loader);

  Step("A10: back key");
  GameServices::RegisterService<IBackKeyService>(
      std::make_shared<BackKeyService>(Popups::ApplicationPopups::OpenExitGamePopupAction(loader)));

  Step("A11: local notifications");
  GameServices::RegisterService<Notifications::INotificationService>(std::make_shared<Notifications::NotificationService>(
      kNotificationChannelId, kNotificationChannelName, kNotificationChannelDescription, platforms.notifications));

  Step("A12: in-app review");
  GameServices::RegisterService<KXNativeReview::INativeReviewObject>(
      KXNativeReview::NativeReviewObject::Create(platforms.review));
}

engine::Task<void> AppInitializer::InitTimers() {
  Step("B: timer system");
  auto* listener = gameObject()->AddComponent<Timer::TimerListener>();
  auto timers = std::make_shared<Timer::TimerSystem>(&KorvixGames::Clock::RealWorldClocks::CreateForGameDatabase);
  // The timer system is registered before its initialization is awaited, so it can be looked up
  // while that is still under way. Start-up itself goes on only when it is done.
  auto init = timers->Init(listener);
  GameServices::RegisterService<Timer::ITimerSystem>(timers);
  co_await init;
}

// Counts the starts that get as far as step C. With nothing stored the count is 0 + 1 = 1; a
// stored 7 becomes 8. The new value is written before it is reported, and a start that later stops
// at the consent popup has been counted too.
void AppInitializer::SetCumulativeSessions() {
  const int sessions = engine::PlayerPrefs::GetInt(kSessionsPreference, 0) + 1;
  engine::PlayerPrefs::SetInt(kSessionsPreference, sessions);
  Lookup<KorvixGames::IAnalytics>("IAnalytics")->SetUserProperty(kSessionsProperty, std::to_string(sessions));
}

// Localization comes first because the consent service is built with it. Both are needed before
// the gate in step F.
engine::Task<void> AppInitializer::InitAsyncServices() {
  Step("E1: localization");
  auto texts = co_await Localization::TextAssetProvider::Instantiate();
  auto localization = std::make_shared<Localization::VellumLocalizationWrapper>(*texts);
  GameServices::RegisterService<Localization::ILocalization>(localization);

  Step("E2: legacy consent");
  GameServices::RegisterService<KorvixGames::IPrivacyPolicyGDPR>(std::make_shared<KorvixGames::PrivacyPolicyGDPR>(
      databaseProvider, localization, Lookup<KorvixGames::IAnalytics>("IAnalytics")));
}

// Creates the ad mediator from the consent known at this moment. The lookups come before the SDK
// is made, so a missing service fails the step without an SDK having been created.
engine::Task<void> AppInitializer::InitializeKXAds() {
  Step("G1: ad mediator");
  auto gdpr = Lookup<KorvixGames::IPrivacyPolicyGDPR>("IPrivacyPolicyGDPR");
  auto analytics = Lookup<KorvixGames::IAnalytics>("IAnalytics");
  auto database = Lookup<Database::IDatabase>("IDatabase");
  auto audio = Lookup<KxAudioService::IAudioService>("IAudioService");
  auto ambience = Lookup<Audio::IAudioAmbience>("IAudioAmbience");
  auto remote = Lookup<Firebase::IRemoteConfig>("IRemoteConfig");
  auto startupLogger = Lookup<KorvixGames::ILogger>("ILogger");
  auto audioControl = std::make_shared<Audio::AudioControlSystem>(ambience, audio);
  const bool platformInCharge = consent.platformInCharge && consent.platformInCharge();
  const KorvixGames::ConsentStatus status = co_await gdpr->GetConsent();
  auto sdk = platforms.adSdk ? platforms.adSdk() : nullptr;
  // Covers both an empty factory and a factory that returned null.
  if (!sdk) throw std::runtime_error("no ad SDK was given");
  // Only Agreed is passed as true. A refusal and a question never answered, as can happen when the
  // platform is in charge, both give false.
  GameServices::RegisterService<KorvixGames::MaxMediator::IAds>(std::make_shared<KorvixGames::MaxMediator::Ads>(
      analytics, database, audioControl, remote, startupLogger, platformInCharge,
      status == KorvixGames::ConsentStatus::Agreed, sdk));
}

// The order is fixed: the screens look up services that the modules register, and both must be
// ready before the scene opens. isGameStarted turns true only after the load was requested; until
// then AnswerGDPR ignores further answers.
engine::Task<void> AppInitializer::StartGame() {
  co_await InitGameModules();
  RegisterGameScreens();
  Step("Opening GameScene");
  Lookup<SceneManagement::ISceneLoader>("ISceneLoader")->LoadScene(GameSceneBuilder::kSceneName, engine::LoadMode::Single);
  isGameStarted = true;
  OnGameStarted();
}

// Creates the services of the game proper, each after the ones it is given: the economy before
// breaking news and the shop, the virtual products before the landmarks.
engine::Task<void> AppInitializer::InitGameModules() {
  Step("H1: game modules' services");
  auto database = Lookup<Database::IDatabase>("IDatabase");
  auto events = Lookup<KXUnity::Events::IEventManager>("IEventManager");
  auto analytics = Lookup<KorvixGames::IAnalytics>("IAnalytics");

  Step("H2: game ads service");
  auto remote = Lookup<Firebase::IRemoteConfig>("IRemoteConfig");
  GameServices::RegisterService<Plumvale2::Ads::IAdsService>(
      Plumvale2::Ads::AdsService::Instantiate(Lookup<KorvixGames::MaxMediator::IAds>("IAds"), *remote));

  Step("H3: quests");
  auto results = std::make_shared<GameQuests::QuestResults::QuestResultsManager>();
  // The game's quest kinds go into the shared registry first, so that they are known by the time
  // the manager is created.
  GameQuests::GameQuestKinds::Register(Quests::Persistence::QuestConfigKinds::Registered());
  auto quests = co_await Quests::QuestManager::Create(events, database, GameQuests::GameQuestKinds::QuestTypes(),
                                                     results, analytics);
  GameServices::RegisterService<Quests::IQuestManager>(quests);

  Step("H4: automatic collector");
  GameServices::RegisterService<GameEconomy::IAutomaticCollector>(std::make_shared<GameEconomy::AutomaticCollector>());

  Step("H5: economy");
  auto economy = std::make_shared<GameEconomy::GameEconomyController>(relay);
  // Registered before Init, so code that runs during Init can already look it up. From here on the
  // session-end record of step A4 finds an economy as well.
  GameServices::RegisterService<GameEconomy::IGameEconomyController>(economy);
  co_await economy->Init();

  Step("H6: breaking news");
  GameServices::RegisterService<BreakingNews::IBreakingNewsService>(std::make_shared<BreakingNews::BreakingNewsService>(
      economy, Lookup<SceneManagement::ISceneLoader>("ISceneLoader")));

  Step("H7: virtual products");
  auto products = std::make_shared<VirtualProducts::VirtualProductService>(
      database, Lookup<KorvixGames::ICredits>("ICredits"), analytics);
  products->Init();
  GameServices::RegisterService<VirtualProducts::IVirtualProductService>(products);

  Step("H8: landmarks");
  auto landmarks = std::make_shared<Landmarks::LandmarksService>(database);
  // Takes the product service directly, which is why step H7 comes first and has run its Init.
  co_await landmarks->Init(products);
  GameServices::RegisterService<Landmarks::ILandmarksService>(landmarks);

  Step("H9: shop");
  auto madeShop = std::make_shared<IAP::ShopService>(analytics, Lookup<KorvixGames::ILogger>("ILogger"), databaseProvider,
                                                     Lookup<KorvixGames::ICredits>("ICredits"), economy,
                                                     platforms.billing, Shop::ShopProductsConfig::Load(),
                                                     ::Shop::Configs::ShopPresets::Load());
  GameServices::RegisterService<IAP::IShopService>(madeShop);
  co_await madeShop->Init();
  // The service is already registered, but the member is set only now: Update drives the shop
  // through it and must not do so while Init is waiting.
  shop = madeShop;

  Step("H10: effects configuration");
  auto fx = std::make_shared<Fx::FxConfigProvider>();
  fx->Init();
  GameServices::RegisterService<Fx::IFxConfigProvider>(fx);

  Step("H11: interface event mediator");
  auto mediator = std::make_shared<UIService::UIMediator>();
  mediator->Init();
  GameServices::RegisterService<UIService::IUIMediator>(mediator);

  Step("H12: feedback values");
  auto feedback = std::make_shared<FeedbackValueEffect::FeedbackTrigger>();
  feedback->RegisterFeedbackValue("SoftCurrency", 0);
  feedback->RegisterFeedbackValue("HardCurrency", 0);
  feedback->RegisterFeedbackValue("FamePoints", 0);
  GameServices::RegisterService<FeedbackValueEffect::IFeedbackTrigger>(feedback);

  Step("H13: overseer gacha");
  GameServices::RegisterService<Gacha::IOverseersGacha>(Gacha::OverseersGacha::Create());
}

// The popups the game opens by name, over the services they were built for.
void AppInitializer::RegisterGameScreens() {
  // The lookups run now and not when a popup opens, so a missing service fails the start under
  // this step's name instead of surfacing in the middle of play.
  Step("H14: game screens");
  const auto sceneLoader = Lookup<SceneManagement::ISceneLoader>("ISceneLoader");
  const auto backKey = Lookup<IBackKeyService>("IBackKeyService");
  const auto audio = Lookup<KxAudioService::IAudioService>("IAudioService");
  Popups::WelcomeBackScenes::Register({Lookup<GameEconomy::IGameEconomyController>("IGameEconomyController"),
                                       Lookup<GameEconomy::IAutomaticCollector>("IAutomaticCollector"),
                                       Lookup<OffGameTimer::IGameStateOnClosing>("IGameStateOnClosing"),
                                       Lookup<Plumvale2::Ads::IAdsService>("IAdsService"), sceneLoader, backKey,
                                       Lookup<KorvixGames::IAnalytics>("IAnalytics"), audio});
  Popups::SettingsPopup::SettingsPopupScene::Register({audio, Lookup<Audio::IAudioAmbience>("IAudioAmbience"),
                                                       Lookup<Localization::ILocalization>("ILocalization"),
                                                       Lookup<IAP::IShopService>("IShopService"), sceneLoader, backKey});
  OverseerService::UI::LevelUpPopup::ManagerPopupScene::Register();
  OverseerService::UI::AssignPopup::ManagerAssignPopupScene::Register();
  Gacha::UI::GachaScene::Register();
  GameQuests::UI::QuestsPanel::Register();
  platform::WebViewEnvironment surveyPage{std::make_shared<platform::HttpClient>(), nullptr};
  // The survey page can open links only if an opener was given. The callback keeps its own copy,
  // so it does not depend on this component staying alive.
  if (const auto opener = platforms.urlOpener)
    surveyPage.openUrl = [opener](const std::string& url) { opener->Open(url); };
  Survey::SurveyScenes::Register({sceneLoader, backKey, std::move(surveyPage)});
  LittleBird::LittleBirdPopupScene::Register(
      {Lookup<GameEconomy::IGameEconomyController>("IGameEconomyController"),
       Lookup<Plumvale2::Ads::IAdsService>("IAdsService"), sceneLoader, backKey,
       Lookup<KorvixGames::IAnalytics>("IAnalytics"), audio});
  ::Shop::UI::PurchaseSuccessPopupScene::Register({sceneLoader, Lookup<Localization::ILocalization>("ILocalization")});
  // Development builds only: the QA panel over every command.
  if (engine::Application::IsDevelopmentBuild()) {
    // The store works on the wallet made in step A5 and is registered before the QA tools start.
    GameServices::RegisterService<KorvixGames::Database::Tools::ISnapshotStore>(
        std::make_shared<GameSnapshotStore>(wallet));
    // The console was made in Awake under the same development-build condition. Unlike the survey
    // page, the tools get a default opener when none was given.
    QATool::StartQATools(debugConsole, platforms.urlOpener ? platforms.urlOpener : std::make_shared<platform::UrlOpener>());
    QATools::ClickUpToolCanvas::Register();
  }
}

void AppInitializer::OnGameStarted() {
  // The economy is loaded and the game started: from now on a kill loses at most one interval.
  checkpoint = std::make_unique<GameEconomy::SaveCheckpoint>(relay, sessionEnd, wallet);
  // Stopped again in OnApplicationQuit.
  checkpoint->Start();
  // On the kept timer host: the load of "GameScene" would stop a routine of the scene.
  LocalNotification::GameLocalNotificationService::Init(GameServices::GetService<Firebase::IRemoteConfig>());
}

// The event's content is not read: the spawned task gets the answer from the consent service.
// Spawning is needed because a handler cannot wait.
void AppInitializer::OnAnswerGDPR(const AnswerGDPREvent*) {
  engine::Spawn(AnswerGDPR(engine::Handle<AppInitializer>(this)), "AppInitializer.OnAnswerGDPR");
}

// What an answer does depends on two flags. With isGameStarting false, it is the answer start-up
// stopped for, and the game starts here. With isGameStarting true and isGameStarted false, it is
// ignored. With both true, the game is running and the new answer is only passed on to the ads.
engine::Task<void> AppInitializer::AnswerGDPR(engine::Handle<AppInitializer> self) {
  AppInitializer* me = self.Get();
  if (!me) co_return;
  if (!me->isGameStarting) {
    // Set before the first wait, so a second answer during the ad set-up takes the ignored path
    // below.
    me->isGameStarting = true;
    std::exception_ptr error;
    try {
      co_await me->InitializeKXAds();
      co_await me->StartGame();
    } catch (...) {
      error = std::current_exception();
    }
    if (error && self) self->Fail(Describe(error));
    co_return;
  }
  if (!me->isGameStarted) co_return;  // the first answer is starting the game
  // Here the popup was opened over the running game and has to be removed by itself. In the first
  // case the single-mode load of the game scene replaces it.
  Lookup<SceneManagement::ISceneLoader>("ISceneLoader")->UnloadScene(kGdprPopupScene);
  const KorvixGames::ConsentStatus status = co_await Lookup<KorvixGames::IPrivacyPolicyGDPR>("IPrivacyPolicyGDPR")->GetConsent();
  // A plain lookup: without an ads service there is nobody to tell, and that is no reason to fail
  // a running game.
  if (auto ads = GameServices::GetService<KorvixGames::MaxMediator::IAds>())
    ads->SetUserConsent(status == KorvixGames::ConsentStatus::Agreed);
}

}  // namespace Plumvale2
