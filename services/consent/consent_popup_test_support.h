#pragma once

// The consent popup's world for tests (header only, so it stays out of the library): the
// localization service with the game's "gdpr-strings", the game database, the consent service,
// the event bus, the scene loader and the back key as start-up leaves them, and a recording link
// opener. What start-up would read when the popup closes is kept per AnswerGDPREvent.

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input.h"
#include "engine/screen.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/ui_test_driver.h"
#include "foundation/events/answer_gdpr_event.h"
#include "foundation/game_services.h"
#include "foundation/i_analytics.h"
#include "foundation/kx_event_manager.h"
#include "localization/fake_text_asset_provider.h"
#include "localization/localization_test_world.h"
#include "platform/url_opener.h"
#include "services/consent/popup_privacy_police_gdpr_scene.h"
#include "services/consent/privacy_policy_gdpr.h"
#include "services/consent/user_consent_dao.h"
#include "startup/application_popups.h"
#include "startup/back_key_service.h"
#include "startup/scene_loader.h"
#include "storage/database_exception.h"
#include "storage/database_provider.h"
#include "storage/sql_database.h"

namespace KorvixGames::testing {

// Records the events sent; nothing else.
class RecordingAnalytics final : public IAnalytics {
 public:
  struct Sent {
    std::string name;
    std::vector<std::pair<std::string, double>> numbers;
  };
  void SetScreen(const std::string&) override {}
  void SetUserProperty(const std::string&, const std::string&) override {}
  void LogPurchase(const std::string&, const Product&, bool) override {}
  void SendEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) override {
    Sent sent{eventName, {}};
    for (const auto& p : parameters) sent.numbers.emplace_back(p.parameterKey, p.DoubleValue());
    events.push_back(std::move(sent));
  }
  void LogAdImpression(double, const std::string&, const std::string&, const std::string&, const std::string&) override {}
  std::string GenerateUniqueString() override { return "unique"; }

  std::vector<Sent> events;
};

// A database whose every request fails, as a file that cannot be read.
class FailingDatabase final : public Database::IDatabase {
 public:
  void EnqueueRequest(std::shared_ptr<Database::AsyncDatabaseRequest> request) override {
    request->Fail(std::make_exception_ptr(Database::DatabaseException("disk I/O error")));
  }
  void Dispose() override {}
};

class FailingProvider final : public Database::IDatabaseProvider {
 public:
  std::shared_ptr<Database::IDatabase> GetDatabase(const std::vector<std::type_index>&, bool) override { return database; }
  std::shared_ptr<Database::IDatabase> GetDatabase(bool) override { return database; }
  const std::string& DatabasePath() const override { return path; }
  engine::Task<bool> Initialized() const override { return engine::Task<bool>::FromResult(true); }

  std::shared_ptr<FailingDatabase> database = std::make_shared<FailingDatabase>();
  std::string path = "/nonexistent/GameDatabase.db";
};

inline std::shared_ptr<plumtest::FakeTextAssetProvider> EnglishAndPortuguese() {
  using engine::SystemLanguage;
  return std::make_shared<plumtest::FakeTextAssetProvider>(
      std::vector<std::shared_ptr<KorvixGames::AssetBundleSimplified::TextAsset>>{
          plumtest::Strings(R"({"en": {}, "pt": {}})")},
      plumtest::Map({{SystemLanguage::English, "en", true}, {SystemLanguage::Portuguese, "pt", true}}));
}

class ConsentPopupWorld {
 public:
  static constexpr const char* kPopup = PopupPrivacyPoliceGDPRScene::kName;

  explicit ConsentPopupWorld(bool failingDatabase = false) : world(EnglishAndPortuguese()) {
    world.Start();
    if (failingDatabase) {
      databaseProvider = std::make_shared<FailingProvider>();
    } else {
      gameDatabase = Database::DatabaseProvider::Create(
          "GameDatabase", (world.harness.PersistentDataPath() / "GameDatabase.db").string(),
          Database::DataMigrationOptions::Ignore, false);
      databaseProvider = gameDatabase;
    }
    localization = std::shared_ptr<Plumvale2::Localization::ILocalization>(world.service.get(), [](auto*) {});
    gdpr = std::make_shared<PrivacyPolicyGDPR>(databaseProvider, localization, analytics);
    ServiceLocator::GameServices::RegisterService<IPrivacyPolicyGDPR>(gdpr);
    ServiceLocator::GameServices::RegisterService<KXUnity::Events::IEventManager>(events);
    ServiceLocator::GameServices::RegisterService<Plumvale2::SceneManagement::ISceneLoader>(loader);
    ServiceLocator::GameServices::RegisterService<Plumvale2::IBackKeyService>(backKey);
    Plumvale2::Popups::ApplicationPopups::Register();
    PopupPrivacyPoliceGDPRScene::Register(opener);
    engine::SceneManager::Register("GameScene", [](engine::Scene&) {});
    // Start-up's listener: what it would read, asked when the popup closes.
    events->AddEventListener<Plumvale2::AnswerGDPREvent>(
        [this](const Plumvale2::AnswerGDPREvent*) { readAtClose.push_back(gdpr->GetConsent()); });
  }
  ~ConsentPopupWorld() {
    backKey.reset();
    gdpr.reset();
    if (gameDatabase) std::dynamic_pointer_cast<Database::SQLDatabase>(gameDatabase->GetDatabase(false))->Shutdown();
  }

  engine::TestHarness& Harness() { return world.harness; }

  // Lets what was asked of the database so far be served and its callers go on: the database
  // serves in order, so a read asked now completes after all of it, and their continuations
  // were handed to the main thread before it.
  void Drain() {
    auto read = Database()->GetTable<UserConsentDao>();
    try {
      Harness().Await(read);
    } catch (const std::exception&) {
      // A failing database fails at once.
    }
    Harness().Step();
  }
  // As start-up opens it on the first launch.
  void OpenAlone() {
    loader->LoadScene(kPopup, engine::LoadMode::Single);
    Harness().Step(2);
    Drain();
  }
  // As the settings open it over the running game.
  void OpenOverTheGame() {
    loader->LoadScene("GameScene", engine::LoadMode::Single);
    Harness().Step();
    loader->LoadScene(kPopup, engine::LoadMode::Additive);
    Harness().Step(2);
    Drain();
  }
  // What start-up's listener does once the game runs.
  void CloseAfterAnswer() {
    loader->UnloadScene(kPopup);
    Harness().Step();
  }

  void Store(ConsentStatus status) { Harness().Await(UserConsentDao::SetConsentStatus(Database(), status)); }
  ConsentStatus Stored() { return Harness().Await(UserConsentDao::GetCurrentConsentStatus(Database())); }
  std::shared_ptr<Database::IDatabase> Database() { return databaseProvider->GetDatabase(false); }

  void PressEscape(double hold = 0.05) {
    engine::Input::InjectKeyDown(engine::KeyCode::Escape);
    Harness().Step();
    Harness().StepSeconds(hold);
    engine::Input::InjectKeyUp(engine::KeyCode::Escape);
    Harness().Step();
    Drain();
  }
  void Click(const char* button) {
    (void)ui.ClickButton(button);  // a button turned off refuses the click, which is the point
    Drain();
  }
  // A tap on the popup's background, above its panel.
  void TapBackground() {
    ui.TapScreen({static_cast<float>(engine::Screen::Width()) / 2, static_cast<float>(engine::Screen::Height()) - 20});
    Drain();
  }
  void Settings(const nlohmann::json& settings) {
    std::ofstream(Harness().ConfigPath() / "settings.json") << settings.dump();
    engine::Settings::Reload();
  }
  // What start-up read at each AnswerGDPREvent.
  std::vector<ConsentStatus> ReadAtClose() {
    std::vector<ConsentStatus> read;
    for (auto& task : readAtClose) read.push_back(Harness().Await(task));
    return read;
  }

  plumtest::LocalizationTestWorld world;
  std::shared_ptr<Database::DatabaseProvider> gameDatabase;
  std::shared_ptr<Database::IDatabaseProvider> databaseProvider;
  std::shared_ptr<Plumvale2::Localization::ILocalization> localization;
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<PrivacyPolicyGDPR> gdpr;
  std::shared_ptr<KXUnity::Events::KXEventManager> events = std::make_shared<KXUnity::Events::KXEventManager>();
  std::shared_ptr<Plumvale2::SceneManagement::SceneLoader> loader = std::make_shared<Plumvale2::SceneManagement::SceneLoader>();
  std::shared_ptr<Plumvale2::BackKeyService> backKey =
      std::make_shared<Plumvale2::BackKeyService>(Plumvale2::Popups::ApplicationPopups::OpenExitGamePopupAction(loader));
  std::shared_ptr<platform::UrlOpener> opener = std::make_shared<platform::UrlOpener>(platform::UrlOpener::Mode::Record);
  engine::UiTestDriver ui{&world.harness};
  std::vector<engine::Task<ConsentStatus>> readAtClose;
};

}  // namespace KorvixGames::testing
