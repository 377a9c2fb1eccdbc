#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "foundation/text_asset.h"

namespace Plumvale2::Localization {

// Every text the player reads, by key, in the chosen language. Main thread only.
class ILocalization {
 public:
  using LanguageChanged = engine::Event<>;

  virtual ~ILocalization() = default;

  // The current language code.
  virtual std::string CurrentLanguage() = 0;
  // Stores the choice and raises OnLanguageChange (also for the language already current); a
  // code without a string table is ignored.
  virtual void SetCurrentLanguage(const std::string& language) = 0;
  // The offered codes, the default language last when it is not among the active ones.
  virtual std::vector<std::string> Languages() const = 0;
  // Raised after every language change; add and remove handlers here.
  virtual LanguageChanged::View& OnLanguageChange() = 0;
  // Merges more string files; for a key already known the earlier text stays.
  virtual void AddLocalizationStrings(const std::vector<std::shared_ptr<KorvixGames::AssetBundleSimplified::TextAsset>>& strings) = 0;
  // In release builds a key missing in the current language gives the "en" text; in development
  // builds it shows as the key in red.
  virtual std::string Get(const std::string& key) = 0;
  // Get, used as a composite format with `args` ("{0}" is the first) when there are any.
  virtual std::string GetAndFormat(const std::string& key, const std::vector<std::string>& args) = 0;
};

}  // namespace Plumvale2::Localization
