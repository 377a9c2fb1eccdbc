#pragma once

#include <string>

#include "engine/event.h"
#include "engine/handle.h"
#include "engine/i_pointer_click_handler.h"
#include "engine/i_text_input_handler.h"
#include "engine/selectable.h"

namespace engine {

class Graphic;
class Text;

// A one-line text entry. A click while interactable focuses it (and selects it in the event
// system); typed text then goes to its end and Backspace takes the last code point off. Return,
// or the selection moving elsewhere (a press on anything else), ends the edit with onEndEdit.
// `characterLimit` (code points, 0 for none) cuts typed and set text. Line breaks typed are
// dropped. The text shows in the text component (as typed, without markup); the placeholder
// graphic is enabled while the text is empty.
class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
 public:
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  const std::string& GetText() const { return text_; }
  // Cut to the limit; raises onValueChanged when the text changes.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  int CharacterLimit() const { return characterLimit_; }
  // Applies to text set or typed from now on.
  void SetCharacterLimit(int limit) { characterLimit_ = limit < 0 ? 0 : limit; }

  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  // Ends the edit (onEndEdit) when focused.
  void DeactivateInputField();

  void SetTextComponent(Text* text);
  void SetPlaceholder(Graphic* placeholder);

  void OnPointerClick(const PointerEventData& event) override;
  void OnTextInput(std::string_view utf8) override;
  void OnEditKey(EditKey key) override;
  void OnDeselect() override;

 protected:
  void OnDisable() override;

 private:
  std::string Limited(std::string text) const;
  void Set(std::string text, bool notify);
  void ShowText();

  std::string text_;
  int characterLimit_ = 0;
  bool focused_ = false;
  Handle<Text> textComponent_;
  Handle<Graphic> placeholder_;
};

}  // namespace engine
