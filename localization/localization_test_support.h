#pragma once

// Helpers for the localization tests (header only, so it stays out of the library).

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/application.h"
#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/test_harness.h"
#include "foundation/bundle_resources.h"
#include "foundation/game_services.h"
#include "foundation/text_asset.h"
#include "foundation/threading_utility.h"
#include "localization/i_text_asset_provider.h"
#include "localization/localization.h"
#include "localization/localization_dao.h"
#include "localization/log_central.h"
#include "localization/vellum_localization_wrapper.h"
#include "storage/database_tools.h"
#include "storage/sql_database.h"

namespace Plumvale2::Localization::testing {

using KorvixGames::AssetBundleSimplified::TextAsset;
using KorvixGames::VellumLocalization::Language;
using KorvixGames::VellumLocalization::LanguagesMap;
using KorvixGames::VellumLocalization::LocalizationDao;
using Library = KorvixGames::VellumLocalization::Localization;

inline std::shared_ptr<TextAsset> Strings(std::string json) {
  return std::make_shared<TextAsset>("Strings", std::move(json));
}

// Offered: the listed codes, each for its device language, active unless listed inactive.
inline std::shared_ptr<LanguagesMap> Map(std::vector<Language> languages, std::string defaultLanguage = "en") {
  auto map = std::make_shared<LanguagesMap>();
  map->DefaultLanguageName = std::move(defaultLanguage);
  map->Languages = std::move(languages);
  return map;
}

// English, Portuguese, German and French, all offered.
inline std::shared_ptr<LanguagesMap> FourLanguages() {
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

class FixedTextAssetProvider final : public ITextAssetProvider {
 public:
  FixedTextAssetProvider(std::vector<std::shared_ptr<TextAsset>> strings, std::shared_ptr<const LanguagesMap> map)
      : strings(std::move(strings)), map(std::move(map)) {}
  std::vector<std::shared_ptr<TextAsset>> GetLocalizationStrings() const override { return strings; }
  std::shared_ptr<const LanguagesMap> GetLanguagesMap() const override { return map; }

  std::vector<std::shared_ptr<TextAsset>> strings;
  std::shared_ptr<const LanguagesMap> map;
};

// A harness with the localization service over a real "LocalizationDB" in the harness's
// persistent-data folder. Restart() quits, as a closed game would, and starts a new process's
// localization on the same files. What the library reports to LogCentral lands in `reports`.
class LocalizationWorld {
 public:
  explicit LocalizationWorld(std::shared_ptr<ITextAssetProvider> provider = nullptr,
                             engine::SystemLanguage device = engine::SystemLanguage::English,
                             bool development = false)
      : provider(std::move(provider)) {
    engine::Log::SetStderrEnabled(false);
    ServiceLocator::GameServices::Clear();
    KorvixGames::ThreadingUtility::ResetForTests();
    KorvixGames::AssetBundleSimplified::BundleResources::ResetForTests();
    Library::ResetForTests();
    KorvixGames::VellumLocalization::LogCentral::SetSinkForTests(
        [this](const std::string& message) { reports.push_back(message); });
    engine::Application::SetSystemLanguage(device);
    engine::Application::SetDevelopmentBuild(development);
    if (!this->provider)
      this->provider = std::make_shared<FixedTextAssetProvider>(
          std::vector<std::shared_ptr<TextAsset>>{Strings(kFourLanguageStrings)}, FourLanguages());
  }
  ~LocalizationWorld() {
    Close();
    KorvixGames::VellumLocalization::LogCentral::SetSinkForTests(nullptr);
    KorvixGames::AssetBundleSimplified::BundleResources::ResetForTests();
    ServiceLocator::GameServices::Clear();
    KorvixGames::ThreadingUtility::ResetForTests();
    engine::Log::SetStderrEnabled(true);
  }
  LocalizationWorld(const LocalizationWorld&) = delete;
  LocalizationWorld& operator=(const LocalizationWorld&) = delete;

  // Builds the service; the stored language is then still being read.
  VellumLocalizationWrapper& Create() {
    service = std::make_unique<VellumLocalizationWrapper>(*provider);
    return *service;
  }
  // Builds the service and waits until the stored language has been read.
  VellumLocalizationWrapper& Start() {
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
  std::vector<LocalizationDao> StoredRows() {
    return harness.Await(Database()->GetTable<LocalizationDao>());
  }

  std::shared_ptr<KorvixGames::Database::SQLDatabase> Database() const {
    const auto& databases = KorvixGames::Database::DatabaseTools::INSTANCED_DATABASES;
    for (auto it = databases.rbegin(); it != databases.rend(); ++it)
      if (auto database = it->lock(); database && database->IsOpen() && database->DatabaseName() == Library::DatabaseName)
        return database;
    return nullptr;
  }

  engine::TestHarness harness;
  std::shared_ptr<ITextAssetProvider> provider;
  std::unique_ptr<VellumLocalizationWrapper> service;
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

}  // namespace Plumvale2::Localization::testing
