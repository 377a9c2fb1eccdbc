#pragma once

#include <string_view>

namespace engine {

// Editing keys the backend passes on besides typed text.
enum class EditKey { Backspace, Return };

// For components: typed text and editing keys go to the components of the selected object
// (EventSystem::SelectedGameObject) that implement this.
class ITextInputHandler {
 public:
  virtual ~ITextInputHandler() = default;
  virtual void OnTextInput(std::string_view utf8) = 0;
  virtual void OnEditKey(EditKey key) = 0;
};

}  // namespace engine
