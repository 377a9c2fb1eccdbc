#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"

namespace engine {

// Reveals a text a character (a UTF-8 code point) at a time, on unscaled time, writing each
// step through a setter (a text component's, say). Rich-text tags (<b>, <color=#ff0000>, ...)
// take no time: a tag appears with the character after it, and a paired tag that is open where
// the reveal has got to is closed there, so every step is well-formed markup.
class Typewriter : public Component {
 public:
  using TextSetter = std::function<void(const std::string&)>;

  explicit Typewriter(TextSetter setter = nullptr, float charactersPerSecond = 30);

  void SetTextSetter(TextSetter setter) { setter_ = std::move(setter); }
  float CharactersPerSecond() const { return charactersPerSecond_; }
  // 0 or less: the whole text at the next frame.
  void SetCharactersPerSecond(float value) { charactersPerSecond_ = value; }

  // Starts revealing `text` from nothing (the setter gets "" at once).
  void ShowText(std::string text);
  // Shows the whole text now; OnComplete fires if it was still revealing.
  void Skip();

  bool IsRevealing() const { return revealing_; }
  const std::string& FullText() const { return text_; }
  std::size_t VisibleCharacters() const { return visible_; }
  std::size_t CharacterCount() const { return glyphs_; }
  // The text shown after `visible` characters (what the setter receives).
  std::string TextWithVisible(std::size_t visible) const;

  // Once per ShowText, when the whole text is shown.
  Event<>& OnComplete() { return onComplete_; }

 protected:
  void Update() override;

 private:
  struct Token {
    std::size_t begin = 0;  // bytes of text_
    std::size_t length = 0;
    bool tag = false;
    bool closing = false;
    bool paired = false;  // an opening tag whose closing tag follows
    std::string name;     // tags only, lower case
  };

  void Parse();
  void Reveal(std::size_t visible);
  void Finish();

  TextSetter setter_;
  float charactersPerSecond_;
  std::string text_;
  std::vector<Token> tokens_;
  std::size_t glyphs_ = 0;
  std::size_t visible_ = 0;
  double elapsed_ = 0;
  bool revealing_ = false;
  Event<> onComplete_;
};

}  // namespace engine
