#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/owned_event.h"
#include "engine/task.h"
#include "foundation/text_asset.h"
#include "localization/languages_map.h"
#include "storage/i_database.h"
#include "storage/i_database_provider.h"

namespace KorvixGames::VellumLocalization {

// key -> text of one language.
using StringTable = std::map<std::string, std::string>;
// language code -> its table.
using LocalizationTables = std::map<std::string, StringTable>;

// The localization library: the string tables of every language, the offered languages, and the
// player's language kept in a database of its own. One instance, made by Init. Main thread only.
//
// The current language is the stored one once it has been read. Until then lookups use the
// device's default without storing it, so they cannot overwrite the stored choice; when nothing
// is stored, the first lookup afterwards stores the default once. A language set while the read
// is on its way wins over what the read brings back.
class Localization : public std::enable_shared_from_this<Localization> {
  struct PassKey {};

 public:
  using OnLocalizationLanguageChangeEventHandler =
      engine::OwnedEvent<Localization, const std::string&, const std::string&>;

  static constexpr const char* DatabaseName = "LocalizationDB";
  static constexpr const char* FallbackLanguage = "en";

  // <persistent-data folder>/LocalizationDB.db
  static std::string DatabasePath();

  // Makes the instance and keeps it as the singleton (replacing any earlier one): merges
  // `strings`, opens the database of `dbProvider` and starts reading the stored language without
  // waiting for it. Throws what AddLocalizationStrings or the provider throw.
  static std::shared_ptr<Localization> Init(const std::vector<std::shared_ptr<AssetBundleSimplified::TextAsset>>& strings,
                                            std::shared_ptr<Database::IDatabaseProvider> dbProvider,
                                            std::shared_ptr<const LanguagesMap> languagesMap);
  // Null before Init.
  static const std::shared_ptr<Localization>& Instance();
  // Forgets the singleton and the stored-language cache, as a new process would start.
  static void ResetForTests();

  Localization(PassKey, std::shared_ptr<const LanguagesMap> languagesMap, std::shared_ptr<Database::IDatabase> database);

  // Raised by every accepted SetCurrentLanguage with the old and the new code, even when equal.
  OnLocalizationLanguageChangeEventHandler OnLocalizationLanguageChange;

  std::string CurrentLanguage();
  // Ignored when no table has `value`. Stores the choice.
  void SetCurrentLanguage(const std::string& value);
  // The active languages of the map, in map order, then the map's default when not among them.
  const std::vector<std::string>& Languages() const { return languages; }

  // Merges more string files (JSON: language -> key -> text); for a key that two files define the
  // text merged first stays. Throws the JSON reader's error for a file that is no such object;
  // files before it stay merged. A null asset is refused with std::invalid_argument.
  void AddLocalizationStrings(const std::vector<std::shared_ptr<AssetBundleSimplified::TextAsset>>& strings);

  // The key's text in the current language. A missing key is reported to LogCentral and shows,
  // in a development build, as the key in red, in a release build as the "en" text (empty when
  // "en" lacks it too).
  std::string Get(const std::string& key);
  // Get, then used as a composite format with `args` when there are any; empty when Get is.
  std::string GetAndFormat(const std::string& key, const std::vector<std::string>& args);

  // Whether the current language has `key`.
  bool Contains(const std::string& key);
  // The keys of the first language table (in key order); empty when there are no tables.
  std::vector<std::string> Keys() const;
  // The "en" text of `key`; a missing key as in Get, except that a release build logs an error
  // and gives the empty text.
  std::string GetKeyOnFallbackLanguage(const std::string& key);

  const LocalizationTables& LocalizationData() const { return localizationData; }
  // True once the read of the stored language has ended, successfully or not.
  bool HasReadStoredLanguage() const { return storedLanguageRead != StoredLanguageRead::Pending; }

 private:
  enum class StoredLanguageRead { Pending, Found, NothingStored, Failed };

  static engine::Task<void> UpdateCurrentLanguageCache(std::weak_ptr<Localization> self,
                                                       std::shared_ptr<Database::IDatabase> database);
  // The device language's active entry, else the map's default (reported to LogCentral).
  std::string DefaultLanguage() const;
  // The current language without storing anything.
  std::string PeekCurrentLanguage() const;
  const std::string* Find(const std::string& language, const std::string& key) const;
  static std::string RedKey(const std::string& key);

  const std::shared_ptr<const LanguagesMap> languagesMap;
  const std::shared_ptr<Database::IDatabase> database;
  LocalizationTables localizationData;
  std::vector<std::string> languages;
  std::string cachedCurrentLanguage;
  StoredLanguageRead storedLanguageRead = StoredLanguageRead::Pending;
};

}  // namespace KorvixGames::VellumLocalization
