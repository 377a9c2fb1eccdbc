#pragma once

#include <string>

#include "engine/handle.h"
#include "engine/text.h"
#include "localization/base_localize.h"

namespace KorvixGames::VellumLocalization::UI {

// Shows the key's text in the Text of its object. A Text with rich text on turns each backslash-n
// pair of the text into a line break; one with rich text off shows the two characters as they are.
class TextLocalize : public BaseLocalize {
 public:
  explicit TextLocalize(std::string key = {}) : BaseLocalize(std::move(key)) {}

 protected:
  void Awake() override;
  void Localize(const std::string& value) override;

 private:
  engine::Handle<engine::Text> text;
};

}  // namespace KorvixGames::VellumLocalization::UI
