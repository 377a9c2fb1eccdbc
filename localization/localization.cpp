/*
 * Merges JSON string files into one table per language and answers lookups in the player's current
 * language. Init builds the instance, publishes it and starts an asynchronous read of the stored
 * choice. The outcome of that read, kept in storedLanguageRead, decides whether CurrentLanguage
 * may store the device default. Get goes through CurrentLanguage and Find, and GetAndFormat adds
 * formatting on top of Get. SetCurrentLanguage updates storage and cache before it raises the
 * change event, so handlers already read the new language.
 */
#include "localization/localization.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/text_format.h"
#include "localization/localization_dao.h"
#include "localization/localization_utils.h"
#include "localization/log_central.h"
#include "storage/row_schema.h"

namespace KorvixGames::VellumLocalization {
namespace {

std::shared_ptr<Localization>& Singleton() {
  static std::shared_ptr<Localization> instance;
  return instance;
}

}  // namespace

std::string Localization::DatabasePath() {
  return (engine::Application::PersistentDataPath() / (std::string(DatabaseName) + ".db")).string();
}

std::shared_ptr<Localization> Localization::Init(
    const std::vector<std::shared_ptr<AssetBundleSimplified::TextAsset>>& strings,
    std::shared_ptr<Database::IDatabaseProvider> dbProvider, std::shared_ptr<const LanguagesMap> languagesMap) {
  if (!dbProvider) throw std::invalid_argument("Localization::Init: no database provider");
  if (!languagesMap) throw std::invalid_argument("Localization::Init: no languages map");
  auto database = dbProvider->GetDatabase({typeid(LocalizationDao)}, false);
  auto instance = std::make_shared<Localization>(PassKey{}, std::move(languagesMap), std::move(database));
  // Merging comes before publishing, so a bad string file throws while the earlier singleton is
  // still in place.
  instance->AddLocalizationStrings(strings);
  Singleton() = instance;
  // Requested before any lookup can store a default, so the worker reads the stored choice first.
  engine::Task<void> reading = UpdateCurrentLanguageCache(instance, instance->database);
  return instance;
}

const std::shared_ptr<Localization>& Localization::Instance() { return Singleton(); }

void Localization::ResetForTests() {
  Singleton().reset();
  LocalizationDao::ClearCacheForTests();
}

Localization::Localization(PassKey, std::shared_ptr<const LanguagesMap> map, std::shared_ptr<Database::IDatabase> db)
    : languagesMap(std::move(map)), database(std::move(db)) {
  for (const Language& language : languagesMap->Languages)
    if (language.Active) languages.push_back(language.LanguageName);
  // With pt active and en as an unlisted default, the result is pt, en.
  if (std::find(languages.begin(), languages.end(), languagesMap->DefaultLanguageName) == languages.end())
    languages.push_back(languagesMap->DefaultLanguageName);
}

// The weak pointer keeps a pending read from prolonging the instance's life, while the shared
// database pointer keeps the database object alive for the read.
engine::Task<void> Localization::UpdateCurrentLanguageCache(std::weak_ptr<Localization> self,
                                                            std::shared_ptr<Database::IDatabase> database) {
  if (auto localization = self.lock()) localization->cachedCurrentLanguage.clear();
  std::string stored;
  bool failed = false;
  try {
    stored = co_await LocalizationDao::GetCurrentLanguage(database, "");
  } catch (...) {
    // The database has logged it; the default language stands in.
    failed = true;
  }
  // The instance may have been replaced or reset during the wait, so it is locked again before its
  // state is touched.
  auto localization = self.lock();
  if (!localization) co_return;
  if (failed) {
    localization->storedLanguageRead = StoredLanguageRead::Failed;
  } else if (stored.empty()) {
    localization->storedLanguageRead = StoredLanguageRead::NothingStored;
  } else {
    localization->storedLanguageRead = StoredLanguageRead::Found;
    // A language set meanwhile is the newer choice.
    if (localization->cachedCurrentLanguage.empty()) localization->cachedCurrentLanguage = stored;
  }
}

std::string Localization::DefaultLanguage() const {
  const engine::SystemLanguage device = engine::Application::SystemLanguage();
  // The first active entry for the device language wins. An inactive match is passed over, so a
  // French device with fr inactive gets the map's default.
  for (const Language& language : languagesMap->Languages)
    if (language.Active && language.SystemLanguage == device) return language.LanguageName;
  LogCentral::LogError("There are no languages available. Using default.");
  return languagesMap->DefaultLanguageName;
}

std::string Localization::PeekCurrentLanguage() const {
  return cachedCurrentLanguage.empty() ? DefaultLanguage() : cachedCurrentLanguage;
}

std::string Localization::CurrentLanguage() {
  if (!cachedCurrentLanguage.empty()) return cachedCurrentLanguage;
  std::string language = DefaultLanguage();
  // Stored only once nothing was found stored; before the read ends it could overwrite a choice,
  // and after a failed read it might.
  if (storedLanguageRead == StoredLanguageRead::NothingStored) {
    LocalizationDao::SetCurrentLanguage(*database, language);
    cachedCurrentLanguage = language;
  }
  return language;
}

void Localization::SetCurrentLanguage(const std::string& value) {
  // The test is for a string table, not for membership in the offered languages, so a code with
  // texts but no active entry is accepted.
  if (!localizationData.contains(value)) return;
  // Peeking avoids storing the device default just before the real choice is written.
  const std::string old = PeekCurrentLanguage();
  LocalizationDao::SetCurrentLanguage(*database, value);
  cachedCurrentLanguage = value;
  OnLocalizationLanguageChange(old, value);
}

void Localization::AddLocalizationStrings(const std::vector<std::shared_ptr<AssetBundleSimplified::TextAsset>>& strings) {
  for (const auto& asset : strings) {
    if (!asset) throw std::invalid_argument("Localization::AddLocalizationStrings: a string file is missing");
    const auto json = LocalizationUtils::ParseJson<nlohmann::json>(*asset);
    // A file holding JSON null contributes nothing and is no error.
    if (json.is_null()) continue;
    // The whole file is converted before merging starts, so a value of the wrong type leaves none
    // of that file's texts behind.
    LocalizationUtils::MergeDictionaries(localizationData, json.get<LocalizationTables>());
  }
}

const std::string* Localization::Find(const std::string& language, const std::string& key) const {
  const auto table = localizationData.find(language);
  if (table == localizationData.end()) return nullptr;
  const auto text = table->second.find(key);
  return text == table->second.end() ? nullptr : &text->second;
}

std::string Localization::RedKey(const std::string& key) {
  return engine::Format("<color=#{1}>{0}</color>", key, "FF0000FF");
}

std::string Localization::Get(const std::string& key) {
  const std::string language = CurrentLanguage();
  if (const std::string* text = Find(language, key)) return *text;
  if (!key.empty()) LogCentral::LogError("Key {0} was not found in language {1}", {key, language});
  // Development builds skip the fallback text, so a missing translation stays visible.
  if (engine::Application::IsDevelopmentBuild()) return RedKey(key);
  const std::string* fallback = Find(FallbackLanguage, key);
  return fallback ? *fallback : std::string();
}

std::string Localization::GetAndFormat(const std::string& key, const std::vector<std::string>& args) {
  const std::string text = Get(key);
  // Without arguments the text is not parsed as a format, so Total: {0} comes back with its
  // braces.
  if (text.empty() || args.empty()) return text;
  const std::vector<engine::FormatArg> formatArgs(args.begin(), args.end());
  return engine::FormatList(engine::CultureInfo::Invariant(), text, formatArgs);
}

// Like Get, this can store the device default as a side effect of CurrentLanguage.
bool Localization::Contains(const std::string& key) { return Find(CurrentLanguage(), key) != nullptr; }

std::vector<std::string> Localization::Keys() const {
  std::vector<std::string> keys;
  if (localizationData.empty()) return keys;
  // The map orders its tables by language code, so with de and en loaded these are the keys of de.
  for (const auto& entry : localizationData.begin()->second) keys.push_back(entry.first);
  return keys;
}

// Searches en directly and does not touch the current language, so no default gets stored.
std::string Localization::GetKeyOnFallbackLanguage(const std::string& key) {
  if (const std::string* text = Find(FallbackLanguage, key)) return *text;
  if (!key.empty()) LogCentral::LogError("Key {0} was not found in language {1}", {key, FallbackLanguage});
  if (engine::Application::IsDevelopmentBuild()) return RedKey(key);
  engine::Log::Error("Vellum Localization Could Not Find Your Key");
  return {};
}

}  // namespace KorvixGames::VellumLocalization
