/*
 * Forwards text lookups, language switches and added string files to one library instance, which
 * the constructor builds from the provider's strings, its languages map and a database provider
 * made just before. Language changes reported by that instance come back through a subscription
 * and are raised again as this class's own event.
 */
#include "localization/vellum_localization_wrapper.h"

namespace Plumvale2::Localization {

using KorvixGames::VellumLocalization::Localization;

// The database provider is initialised first because Init takes it as an argument; that order
// follows the member declarations in the header, not this list.
VellumLocalizationWrapper::VellumLocalizationWrapper(const ITextAssetProvider& provider)
    : databaseProvider(KorvixGames::Database::DatabaseProvider::Create(
          Localization::DatabaseName, Localization::DatabasePath(),
          KorvixGames::Database::DataMigrationOptions::OnlyRegisterVersion, false)),
      vellumInstance(Localization::Init(provider.GetLocalizationStrings(), databaseProvider, provider.GetLanguagesMap())) {
  // The two codes are not passed on.
  languageChange = vellumInstance->OnLocalizationLanguageChange.Add(
      [this](const std::string&, const std::string&) { onLanguageChange.Invoke(); });
}

std::string VellumLocalizationWrapper::CurrentLanguage() { return vellumInstance->CurrentLanguage(); }

void VellumLocalizationWrapper::SetCurrentLanguage(const std::string& language) {
  vellumInstance->SetCurrentLanguage(language);
}

std::vector<std::string> VellumLocalizationWrapper::Languages() const { return vellumInstance->Languages(); }

void VellumLocalizationWrapper::AddLocalizationStrings(
    const std::vector<std::shared_ptr<KorvixGames::AssetBundleSimplified::TextAsset>>& strings) {
  vellumInstance->AddLocalizationStrings(strings);
}

std::string VellumLocalizationWrapper::Get(const std::string& key) { return vellumInstance->Get(key); }

std::string VellumLocalizationWrapper::GetAndFormat(const std::string& key, const std::vector<std::string>& args) {
  return vellumInstance->GetAndFormat(key, args);
}

}  // namespace Plumvale2::Localization
