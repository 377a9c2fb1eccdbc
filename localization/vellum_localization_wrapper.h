/*
 * Declares the adapter between the game's localization interface and the library instance it
 * shares ownership of. Calls go to that instance, while listeners attach to an event owned by the
 * adapter, so they do not depend on the library's two-argument event.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/subscription.h"
#include "localization/i_localization.h"
#include "localization/i_text_asset_provider.h"
#include "localization/localization.h"
#include "storage/database_provider.h"

namespace Plumvale2::Localization {

// The localization service: the library's singleton behind ILocalization.
class VellumLocalizationWrapper final : public ILocalization {
 public:
  // Opens the localization database ("LocalizationDB", versions only registered) and initialises
  // the library with the provider's string files and languages map.
  explicit VellumLocalizationWrapper(const ITextAssetProvider& provider);
  // The language callback captures this, so a copied object would share a subscription that still
  // raises the event of the original.
  VellumLocalizationWrapper(const VellumLocalizationWrapper&) = delete;
  VellumLocalizationWrapper& operator=(const VellumLocalizationWrapper&) = delete;

  std::string CurrentLanguage() override;
  void SetCurrentLanguage(const std::string& language) override;
  std::vector<std::string> Languages() const override;
  LanguageChanged::View& OnLanguageChange() override { return onLanguageChange; }
  void AddLocalizationStrings(const std::vector<std::shared_ptr<KorvixGames::AssetBundleSimplified::TextAsset>>& strings) override;
  std::string Get(const std::string& key) override;
  std::string GetAndFormat(const std::string& key, const std::vector<std::string>& args) override;

  // Returns a reference to the member; copy the pointer to keep the library instance beyond the
  // wrapper's lifetime.
  const std::shared_ptr<KorvixGames::VellumLocalization::Localization>& Instance() const { return vellumInstance; }

 private:
  std::shared_ptr<KorvixGames::Database::DatabaseProvider> databaseProvider;
  std::shared_ptr<KorvixGames::VellumLocalization::Localization> vellumInstance;
  LanguageChanged onLanguageChange;
  // Declared after onLanguageChange, so it is destroyed before the event that its callback
  // invokes.
  engine::Subscription languageChange;
};

}  // namespace Plumvale2::Localization
