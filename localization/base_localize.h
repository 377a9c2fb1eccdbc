#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"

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

  // Subscribes to the language change.
  void Awake() override;
  void OnDestroy() override;

  virtual void OnLocalizationLanguageChange(const std::string& oldLanguage, const std::string& newLanguage);
  virtual void Localize(const std::string& value) = 0;

  // Localize(Get(key)), or Localize(GetAndFormat(key, values)) with `formatted`.
  void Refresh(bool formatted);

  std::string key;
  std::vector<std::string> substitutionValues;

 private:
  std::weak_ptr<Localization> subscribedTo;
  engine::Event<>::Token languageChangeToken = 0;
};

}  // namespace KorvixGames::VellumLocalization::UI
