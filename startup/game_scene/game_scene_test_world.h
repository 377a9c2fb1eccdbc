#pragma once

// The game scene on the services start-up gives it, for the scenario and picture tests (header
// only, so it stays out of the library).

#include <functional>
#include <memory>
#include <string>

#include "audio/audio_ambience.h"
#include "engine/application.h"
#include "engine/awaitables.h"
#include "economy/economy_startup_test_world.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "foundation/fake_logger.h"
#include "foundation/game_services.h"
#include "foundation/ui_mediator.h"
#include "localization/localization.h"
#include "localization/text_asset_provider.h"
#include "localization/vellum_localization_wrapper.h"
#include "platform/analytics/local_analytics_service.h"
#include "platform/analytics/local_crash_report_log.h"
#include "platform/service_fault.h"
#include "quests/game_quest_kinds.h"
#include "quests/i_quest_manager.h"
#include "quests/i_quest_result_manager.h"
#include "quests/quest_config_kinds.h"
#include "quests/quest_manager.h"
#include "services/analytics/firebase_analytics.h"
#include "services/analytics/firebase_initializer.h"
#include "startup/game_scene/game_root.h"
#include "startup/game_scene/game_scene_builder.h"
#include "startup/back_key_service.h"
#include "startup/scene_loader.h"
#include "tree_view/fx_config_provider.h"

namespace plumtest {

// Rank results go nowhere: the result handlers are the quests' own work.
class IgnoredQuestResults final : public Quests::IQuestResultManager {
 public:
  void ProcessQuestResults(const Quests::QuestResultList&) override {}
  void ProcessRankResults(const Quests::QuestResultList&) override {}
};

// One run of the game up to "GameScene": the economy's start-up services (EconomyStartupTestWorld)
// and what else the scene's components look up, in start-up's order (the game's texts, the back
// key, the UI bus); the welcome-back and settings popups as empty scenes, since they are built
// elsewhere. The back key's bottom entry counts exit popups.
class GameSceneTestWorld : public EconomyStartupTestWorld {
 public:
  // The benchmarks let the database work beside the frames (TestEnvironment::Workers::Free).
  explicit GameSceneTestWorld(TestEnvironment::Workers workers = TestEnvironment::Workers::TiedToFrames)
      : GameSceneTestWorld({}, workers) {}
  // A scenario that plays for long stretches of game time takes longer frames.
  explicit GameSceneTestWorld(engine::TestHarness::Options options,
                              TestEnvironment::Workers workers = TestEnvironment::Workers::TiedToFrames)
      : EconomyStartupTestWorld(options, workers) {
    KorvixGames::Firebase::Analytics::Wrappers::FirebaseInitializer::ResetForTests();
  }
  ~GameSceneTestWorld() {
    CloseGame();
    KorvixGames::Firebase::Analytics::Wrappers::FirebaseInitializer::ResetForTests();
    platform::ServiceFault::ResetForTests();
  }

  // Start-up up to the request for "GameScene", and the frame that builds it.
  void OpenGameScene() {
    using ServiceLocator::GameServices;
    StartServices();
    // Start-up's own object outlives the scene loads, and with it the timers and the relay.
    engine::Object::DontDestroyOnLoad(relay->gameObject());
    // The analytics backend, signed in at once, for the user-id label.
    signIn = std::make_shared<platform::LocalAnalyticsService>();
    signIn->Script({platform::LocalAnalyticsService::SignInAnswer::Success, {},
                    platform::LocalAnalyticsService::AnswerThread::Caller});
    firebase = std::make_shared<KorvixGames::Firebase::Analytics::Wrappers::FirebaseAnalytics>(
        std::make_shared<FakeLogger>(), signIn, std::make_shared<platform::LocalCrashReportLog>());
    GameServices::RegisterService<KorvixGames::Firebase::Analytics::Wrappers::FirebaseAnalytics>(firebase);
    firebase->Initialize();
    ambience = std::make_shared<Plumvale2::Audio::AudioAmbience>(audio);
    GameServices::RegisterService<Plumvale2::Audio::IAudioAmbience>(ambience);
    loader = std::make_shared<Plumvale2::SceneManagement::SceneLoader>();
    GameServices::RegisterService<Plumvale2::SceneManagement::ISceneLoader>(loader);
    backKey = std::make_shared<Plumvale2::BackKeyService>(Plumvale2::BackKeyAction([this] { ++exitPopups; }));
    GameServices::RegisterService<Plumvale2::IBackKeyService>(backKey);
    KorvixGames::VellumLocalization::Localization::ResetForTests();
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    texts = harness.Await(Plumvale2::Localization::TextAssetProvider::Instantiate());
    localization = std::make_shared<Plumvale2::Localization::VellumLocalizationWrapper>(*texts);
    harness.Await(WaitUntilRead(localization->Instance()));
    GameServices::RegisterService<Plumvale2::Localization::ILocalization>(localization);

    Plumvale2::GameQuests::GameQuestKinds::Register(Quests::Persistence::QuestConfigKinds::Registered());
    quests = harness.Await(Quests::QuestManager::Create(GameServices::GetService<KXUnity::Events::IEventManager>(),
                                                        database, Plumvale2::GameQuests::GameQuestKinds::QuestTypes(),
                                                        questResults, analytics));
    GameServices::RegisterService<Quests::IQuestManager>(quests);
    StartEconomy();
    auto fx = std::make_shared<Plumvale2::Fx::FxConfigProvider>();
    fx->Init();
    GameServices::RegisterService<Plumvale2::Fx::IFxConfigProvider>(fx);
    uiMediator = std::make_shared<Plumvale2::UIService::UIMediator>();
    uiMediator->Init();
    GameServices::RegisterService<Plumvale2::UIService::IUIMediator>(uiMediator);

    for (const char* popup :
         {Plumvale2::GameRoot::kWelcomeBackPopup, Plumvale2::GameRoot::kWelcomeBackPopupManagers, "SettingsPopup"})
      engine::SceneManager::Register(popup, [](engine::Scene&) {});
    Plumvale2::GameSceneBuilder::Register();
    if (beforeScene) beforeScene();
    loader->LoadScene(Plumvale2::GameSceneBuilder::kSceneName, engine::LoadMode::Single);
    harness.Step();
  }

  // A later launch: the intro was seen, so nothing covers the game.
  void OpenGameSceneAfterTheIntro() {
    engine::PlayerPrefs::SetInt(Plumvale2::GameRoot::FirstSessionPrefsKey, 0);
    OpenGameScene();
  }

  // The player closes the game: the quit, then the services dropped.
  void QuitGame() {
    harness.Restart();
    CloseGame();
  }

  // A root object of the game scene (or below one) by name, active or not.
  static engine::GameObject* Named(const std::string& name) {
    for (engine::Scene* scene : engine::SceneManager::OpenScenes()) {
      if (scene->Name() != Plumvale2::GameSceneBuilder::kSceneName) continue;
      for (engine::GameObject* root : scene->RootObjects())
        if (engine::GameObject* found = Below(root, name)) return found;
    }
    return nullptr;
  }

  std::shared_ptr<platform::LocalAnalyticsService> signIn;
  std::shared_ptr<KorvixGames::Firebase::Analytics::Wrappers::FirebaseAnalytics> firebase;
  std::shared_ptr<Plumvale2::Audio::AudioAmbience> ambience;
  std::shared_ptr<Plumvale2::SceneManagement::SceneLoader> loader;
  std::shared_ptr<Quests::IQuestManager> quests;
  std::shared_ptr<Plumvale2::BackKeyService> backKey;
  int exitPopups = 0;
  std::shared_ptr<Plumvale2::Localization::ITextAssetProvider> texts;
  std::shared_ptr<Plumvale2::Localization::VellumLocalizationWrapper> localization;
  std::shared_ptr<Plumvale2::UIService::UIMediator> uiMediator;
  // Set before OpenGameScene: what claimed quests and ranks run (by default nothing), and what a
  // test adds to start-up's services and scenes (run last before "GameScene" loads, so it may
  // replace the stand-in popups).
  std::shared_ptr<Quests::IQuestResultManager> questResults = std::make_shared<IgnoredQuestResults>();
  std::function<void()> beforeScene;

 private:
  static engine::Task<void> WaitUntilRead(std::shared_ptr<KorvixGames::VellumLocalization::Localization> instance) {
    while (!instance->HasReadStoredLanguage()) co_await engine::NextFrame();
  }
  static engine::GameObject* Below(engine::GameObject* go, const std::string& name) {
    if (go->Name() == name) return go;
    for (engine::GameObject* child : go->Children())
      if (engine::GameObject* found = Below(child, name)) return found;
    return nullptr;
  }
  void CloseGame() {
    uiMediator.reset();
    localization.reset();
    texts.reset();
    backKey.reset();
    quests.reset();
    loader.reset();
    ambience.reset();
    firebase.reset();
    signIn.reset();
    Close();
  }
};

}  // namespace plumtest
