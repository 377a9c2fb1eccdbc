#pragma once

// What the localization tests share (header only, so it stays out of the library).

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/application.h"
#include "engine/awaitables.h"
#include "engine/test_harness.h"
#include "foundation/text_asset.h"
#include "foundation/threading_utility.h"
#include "localization/fake_text_asset_provider.h"
#include "localization/i_text_asset_provider.h"
#include "localization/localization.h"
#include "localization/localization_dao.h"
#include "localization/log_central.h"
#include "localization/vellum_localization_wrapper.h"
#include "storage/database_tools.h"
#include "storage/sql_database.h"
#include "storage/test_environment.h"

namespace plumtest {

inline std::shared_ptr<KorvixGames::AssetBundleSimplified::TextAsset> Strings(std::string json) {
  return std::make_shared<KorvixGames::AssetBundleSimplified::TextAsset>("Strings", std::move(json));
}

// Offered: the listed codes, each for its device language, active unless listed inactive.
inline std::shared_ptr<KorvixGames::VellumLocalization::LanguagesMap> Map(
    std::vector<KorvixGames::VellumLocalization::Language> languages, std::string defaultLanguage = "en") {
  auto map = std::make_shared<KorvixGames::VellumLocalization::LanguagesMap>();
  map->DefaultLanguageName = std::move(defaultLanguage);
  map->Languages = std::move(languages);
  return map;
}

// English, Portuguese, German and French, all offered.
inline std::shared_ptr<KorvixGames::VellumLocalization::LanguagesMap> FourLanguages() {
  using engine::SystemLanguage;
  return Map({{SystemLanguage::English, "en", true},
              {SystemLanguage::Portuguese, "pt", true},
              {SystemLanguage::German, "de", true},
              {SystemLanguage::French, "fr", true}});
}

inline const char* kFourLanguageStrings = R"({
  "en": {"hello": "Hello", "only_en": "English only", "money": "${0}"},
  "pt": {"hello": "Olá", "only_en": "Só inglês em pt", "money": "R${0}"},
  "de": {"hello": "Hallo"},
  "fr": {"hello": "Bonjour"}
})";

// A harness with the localization service over a real "LocalizationDB" in the harness's
// persistent-data folder. Restart() quits, as a closed game would, and starts a new process's
// localization on the same files. What the library reports to LogCentral lands in `reports`.
class LocalizationTestWorld {
 public:
  using Library = KorvixGames::VellumLocalization::Localization;

  explicit LocalizationTestWorld(std::shared_ptr<Plumvale2::Localization::ITextAssetProvider> provider = nullptr,
                                 engine::SystemLanguage device = engine::SystemLanguage::English,
                                 bool development = false)
      : provider(std::move(provider)) {
    Library::ResetForTests();
    KorvixGames::VellumLocalization::LogCentral::SetSinkForTests(
        [this](const std::string& message) { reports.push_back(message); });
    engine::Application::SetSystemLanguage(device);
    engine::Application::SetDevelopmentBuild(development);
    if (!this->provider)
      this->provider = std::make_shared<FakeTextAssetProvider>(
          std::vector<std::shared_ptr<KorvixGames::AssetBundleSimplified::TextAsset>>{Strings(kFourLanguageStrings)},
          FourLanguages());
  }
  ~LocalizationTestWorld() {
    Close();
    KorvixGames::VellumLocalization::LogCentral::SetSinkForTests(nullptr);
  }
  LocalizationTestWorld(const LocalizationTestWorld&) = delete;
  LocalizationTestWorld& operator=(const LocalizationTestWorld&) = delete;

  // Builds the service; the stored language is then still being read.
  Plumvale2::Localization::VellumLocalizationWrapper& Create() {
    service = std::make_unique<Plumvale2::Localization::VellumLocalizationWrapper>(*provider);
    return *service;
  }
  // Builds the service and waits until the stored language has been read.
  Plumvale2::Localization::VellumLocalizationWrapper& Start() {
    Create();
    WaitForStoredLanguage();
    return *service;
  }
  void WaitForStoredLanguage() {
    const auto instance = service->Instance();
    harness.Await(WaitUntilRead(instance));
  }

  // Quit and relaunch: the queued writes are served, the files closed, and nothing cached in the
  // process survives.
  void Restart() {
    Close();
    harness.Restart();
    KorvixGames::ThreadingUtility::ResetForTests();
  }

  // The localization database's rows, read behind every request queued so far.
  std::vector<KorvixGames::VellumLocalization::LocalizationDao> StoredRows() {
    return harness.Await(Database()->GetTable<KorvixGames::VellumLocalization::LocalizationDao>());
  }

  std::shared_ptr<KorvixGames::Database::SQLDatabase> Database() const {
    const auto& databases = KorvixGames::Database::DatabaseTools::INSTANCED_DATABASES;
    for (auto it = databases.rbegin(); it != databases.rend(); ++it)
      if (auto database = it->lock();
          database && database->IsOpen() && database->DatabaseName() == Library::DatabaseName)
        return database;
    return nullptr;
  }

  TestEnvironment env;
  engine::TestHarness harness;
  std::shared_ptr<Plumvale2::Localization::ITextAssetProvider> provider;
  std::unique_ptr<Plumvale2::Localization::VellumLocalizationWrapper> service;
  std::vector<std::string> reports;

  static engine::Task<void> WaitUntilRead(std::shared_ptr<Library> instance) {
    while (!instance->HasReadStoredLanguage()) co_await engine::NextFrame();
  }

 private:
  void Close() {
    service.reset();
    KorvixGames::Database::DatabaseTools::ShutdownAll();
    Library::ResetForTests();
  }
};

}  // namespace plumtest
