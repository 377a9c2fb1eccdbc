#include "localization/text_localize.h"

namespace KorvixGames::VellumLocalization::UI {
namespace {

std::string WithLineBreaks(const std::string& value) {
  std::string result;
  result.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
      result += '\n';
      ++i;
    } else {
      result += value[i];
    }
  }
  return result;
}

}  // namespace

void TextLocalize::Awake() {
  BaseLocalize::Awake();
  // Values inserted before the object woke (a watcher set up first) stay in the text.
  Refresh(!substitutionValues.empty());
}

void TextLocalize::Localize(const std::string& value) {
  if (key.empty()) return;
  if (!text) text = GetComponent<engine::Text>();
  if (!text) return;
  text->SetText(text->SupportRichText() ? WithLineBreaks(value) : value);
}

}  // namespace KorvixGames::VellumLocalization::UI
