/*
 * Edits a UTF-8 string and mirrors it into a text component and a placeholder. Typing, Backspace
 * and the setters all go through Set, which applies the limit, refreshes the display and notifies.
 * Return, deselection and disabling all end in DeactivateInputField.
 */
#include "engine/input_field.h"

#include <utility>

#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/text.h"

namespace engine {
namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string InputField::Limited(std::string text) const {
  if (characterLimit_ <= 0) return text;
  std::size_t points = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsContinuation(text[i])) continue;
    // Cuts at the first byte of the character past the limit, so none is split. With a limit of 3,
    // "añbc" is cut at byte 4 and leaves "añb".
    if (points++ == static_cast<std::size_t>(characterLimit_)) {
      text.resize(i);
      break;
    }
  }
  return text;
}

void InputField::Set(std::string text, bool notify) {
  text = Limited(std::move(text));
  // Compared after limiting, so typing into a full field neither redraws nor notifies.
  if (text == text_) return;
  text_ = std::move(text);
  ShowText();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string text) { Set(std::move(text), true); }

void InputField::SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  focused_ = true;
  if (EventSystem* events = EventSystem::Current()) events->SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates the field again does not raise it
  // twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::SetTextComponent(Text* text) {
  textComponent_ = text;
  // Typed markup should appear as typed.
  if (text != nullptr) text->SetSupportRichText(false);
  ShowText();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = placeholder;
  ShowText();
}

void InputField::ShowText() {
  if (Text* t = textComponent_.Get()) t->SetText(text_);
  if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::OnPointerClick(const PointerEventData& /*event*/) { ActivateInputField(); }

void InputField::OnTextInput(std::string_view utf8) {
  if (!focused_) return;
  std::string typed;
  for (const char c : utf8)
    if (c != '\n' && c != '\r') typed += c;
  Set(text_ + typed, true);
}

void InputField::OnEditKey(EditKey key) {
  if (!focused_) return;
  if (key == EditKey::Return) {
    DeactivateInputField();
    return;
  }
  if (text_.empty()) return;
  // Steps back from the last byte to the start of its character, so Backspace on "añ" removes both
  // bytes of the "ñ".
  std::size_t end = text_.size() - 1;
  while (end > 0 && IsContinuation(text_[end])) --end;
  Set(text_.substr(0, end), true);
}

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

}  // namespace engine
