#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/text.h"

namespace Widgets::KeyboardShortcut {

// A keyboard-shortcut row: the key's name and what it does.
class KeyboardShortcut final : public engine::Component {
 public:
  engine::Handle<engine::Text> keyValue;
  engine::Handle<engine::Text> functionName;

  void Setup(const std::string& keyText, const std::string& functionText);
};

}  // namespace Widgets::KeyboardShortcut
