/*
 * Looks up a key in the Localization singleton and hands the result to the subclass through
 * Localize. Refresh is the path that every trigger shares. A new key or cleared values request the
 * raw text, inserted values or a language change the formatted one.
 */
#include "localization/base_localize.h"

#include "localization/localization.h"

namespace KorvixGames::VellumLocalization::UI {

void BaseLocalize::Awake() {
  // Localization::Init has to come first, or this component stays unsubscribed.
  const auto& localization = Localization::Instance();
  if (!localization) return;
  languageChange = localization->OnLocalizationLanguageChange.Add(
      [this](const std::string& oldLanguage, const std::string& newLanguage) {
        OnLocalizationLanguageChange(oldLanguage, newLanguage);
      });
}

// Formatting is right without values too, since GetAndFormat then returns the text of Get
// unchanged.
void BaseLocalize::OnLocalizationLanguageChange(const std::string&, const std::string&) { Refresh(true); }

void BaseLocalize::Refresh(bool formatted) {
  const auto& localization = Localization::Instance();
  if (!localization) return;
  Localize(formatted ? localization->GetAndFormat(key, substitutionValues) : localization->Get(key));
}

void BaseLocalize::SetKey(std::string value) {
  key = std::move(value);
  Refresh(false);
}

void BaseLocalize::InsertValue(std::string value) {
  substitutionValues.push_back(std::move(value));
  Refresh(true);
}

void BaseLocalize::InsertValues(const std::vector<std::string>& values) {
  substitutionValues.insert(substitutionValues.end(), values.begin(), values.end());
  Refresh(true);
}

void BaseLocalize::ClearValues() {
  substitutionValues.clear();
  Refresh(false);
}

}  // namespace KorvixGames::VellumLocalization::UI
