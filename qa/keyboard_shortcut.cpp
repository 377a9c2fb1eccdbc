/*
 * Fills the row's two texts, leaving out one whose handle gives null.
 */
#include "qa/keyboard_shortcut.h"

namespace Widgets::KeyboardShortcut {

void KeyboardShortcut::Setup(const std::string& keyText, const std::string& functionText) {
  if (auto* t = keyValue.Get()) t->SetText(keyText);
  if (auto* t = functionName.Get()) t->SetText(functionText);
}

}  // namespace Widgets::KeyboardShortcut
