#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/subscription.h"

namespace KorvixGames::VellumLocalization {
class Localization;
}

namespace KorvixGames::VellumLocalization::UI {

// A scene component that shows something looked up by key, and looks it up again, with its
// substitution values, whenever the language changes. Does nothing while no Localization exists.
class BaseLocalize : public engine::Component {
 public:
  const std::string& Key() const { return key; }
  // Shows the key's text (without the substitution values).
  void SetKey(std::string value);
  const std::vector<std::string>& SubstitutionValues() const { return substitutionValues; }
  // Appends, then shows the key's text formatted with every value.
  void InsertValue(std::string value);
  void InsertValues(const std::vector<std::string>& values);
  // Empties the values and shows the plain text.
  void ClearValues();

 protected:
  explicit BaseLocalize(std::string key = {}) : key(std::move(key)) {}

  // Subscribes to the language change, until destroyed.
  void Awake() override;

  virtual void OnLocalizationLanguageChange(const std::string& oldLanguage, const std::string& newLanguage);
  virtual void Localize(const std::string& value) = 0;

  // Localize(Get(key)), or Localize(GetAndFormat(key, values)) with `formatted`.
  void Refresh(bool formatted);

  std::string key;
  std::vector<std::string> substitutionValues;

 private:
  engine::Subscription languageChange;
};

}  // namespace KorvixGames::VellumLocalization::UI
