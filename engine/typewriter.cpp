/*
 * Splits a text into tags and characters once, then shows a growing part of it as unscaled time
 * passes. ShowText parses and resets the state, Update turns the elapsed time into a character
 * count, and Reveal passes the matching markup to the setter. Finish ends the reveal, whether
 * Update or Skip got there. The tokens are byte ranges of the stored text, so the two have to
 * change together.
 */
#include "engine/typewriter.h"

#include <cctype>
#include <cmath>
#include <utility>

#include "engine/object.h"
#include "engine/time.h"

namespace engine {
namespace {

// Bytes of the UTF-8 sequence starting at `lead`; a stray byte counts as one character.
std::size_t SequenceLength(const std::string& s, std::size_t at) {
  // Unsigned, since a plain char may be negative and fail the range checks.
  const auto lead = static_cast<unsigned char>(s[at]);
  std::size_t n = 1;
  if (lead >= 0xF0 && lead <= 0xF4)
    n = 4;
  else if (lead >= 0xE0)
    n = 3;
  else if (lead >= 0xC2 && lead <= 0xDF)
    n = 2;
  // A sequence cut off by the end of the text counts as a single byte; this also keeps the loop
  // below within the string.
  if (at + n > s.size()) return 1;
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return 1;
  // For the bytes E2 82 AC the lead gives 3 and both others have the form 10xxxxxx, so 3. The
  // result is at least 1, so Parse always advances.
  return n;
}

// A name starts with a letter, so "<3" and "< 2" are plain text.
bool IsNameChar(char c, bool first) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalpha(u) || (!first && (std::isdigit(u) || c == '-' || c == '_'));
}

// Length of a tag "<name>", "<name=value>" or "</name>" at `at`, or 0 when there is none.
std::size_t TagLength(const std::string& s, std::size_t at, bool& closing, std::string& name) {
  std::size_t i = at + 1;
  closing = i < s.size() && s[i] == '/';
  if (closing) ++i;
  const std::size_t nameBegin = i;
  while (i < s.size() && IsNameChar(s[i], i == nameBegin)) ++i;
  if (i == nameBegin) return 0;
  name.clear();
  // Lower case lets "<B>" pair with "</b>".
  for (std::size_t k = nameBegin; k < i; ++k) name += static_cast<char>(std::tolower(static_cast<unsigned char>(s[k])));
  // The value may hold anything but an angle bracket; stopping at '<' keeps an unfinished tag from
  // swallowing the next one.
  if (!closing && i < s.size() && s[i] == '=') {
    while (i < s.size() && s[i] != '>' && s[i] != '<') ++i;
  }
  if (i >= s.size() || s[i] != '>') return 0;
  return i + 1 - at;
}

}  // namespace

Typewriter::Typewriter(TextSetter setter, float charactersPerSecond)
    : setter_(std::move(setter)), charactersPerSecond_(charactersPerSecond) {}

void Typewriter::Parse() {
  tokens_.clear();
  glyphs_ = 0;
  // Indices, not pointers: tokens_ may reallocate as it grows.
  std::vector<std::size_t> open;  // indices of opening tags not closed yet
  for (std::size_t at = 0; at < text_.size();) {
    Token token;
    token.begin = at;
    if (text_[at] == '<') {
      bool closing = false;
      std::string name;
      if (const std::size_t n = TagLength(text_, at, closing, name)) {
        token.length = n;
        token.tag = true;
        token.closing = closing;
        token.name = std::move(name);
        if (!closing) {
          // The index this token gets when it is pushed below.
          open.push_back(tokens_.size());
        } else {
          // Pairs with the innermost open tag of the same name.
          for (std::size_t k = open.size(); k-- > 0;) {
            if (tokens_[open[k]].name == token.name) {
              tokens_[open[k]].paired = true;
              open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
              break;
            }
          }
        }
        tokens_.push_back(std::move(token));
        at += n;
        continue;
      }
    }
    // A '<' that opens no tag ends up here as an ordinary character.
    token.length = SequenceLength(text_, at);
    tokens_.push_back(token);
    ++glyphs_;
    at += token.length;
  }
}

std::string Typewriter::TextWithVisible(std::size_t visible) const {
  // Also brings in tags after the last character, and covers a text without characters.
  if (visible >= glyphs_) return text_;
  std::string out;
  std::vector<const Token*> open;
  std::size_t shown = 0;
  for (const Token& token : tokens_) {
    if (!token.tag) {
      if (shown == visible) break;
      ++shown;
    } else if (shown == visible && !token.closing) {
      break;  // an opening tag waits for the character after it
    }
    out.append(text_, token.begin, token.length);
    if (!token.tag) continue;
    if (!token.closing) {
      // An unpaired tag is left out, or a step would gain a closing tag the full text lacks.
      if (token.paired) open.push_back(&token);
    } else {
      for (std::size_t k = open.size(); k-- > 0;) {
        if (open[k]->name == token.name) {
          open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
          break;
        }
      }
    }
  }
  // Innermost first: "<b><i>xy</i></b>" after one character gives "<b><i>x</i></b>".
  for (auto it = open.rbegin(); it != open.rend(); ++it) out += "</" + (*it)->name + ">";
  return out;
}

void Typewriter::ShowText(std::string text) {
  text_ = std::move(text);
  Parse();
  elapsed_ = 0;
  visible_ = 0;
  revealing_ = true;
  // Called directly, because Reveal(0) would see no change and skip the setter.
  if (setter_) setter_(TextWithVisible(0));
}

void Typewriter::Reveal(std::size_t visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (setter_) setter_(TextWithVisible(visible_));
}

void Typewriter::Finish() {
  // Cleared before the event, so a listener that calls ShowText starts a new reveal that stays
  // running.
  revealing_ = false;
  detail::RunGuarded([this] { onComplete_.Invoke(); });
}

void Typewriter::Skip() {
  if (!revealing_) return;
  Reveal(glyphs_);
  Finish();
}

void Typewriter::Update() {
  if (!revealing_) return;
  elapsed_ += Time::UnscaledDeltaTime();
  std::size_t visible = glyphs_;
  if (charactersPerSecond_ > 0) {
    // Counting from the total time keeps fractions of a character between frames. The small
    // addition makes up for rounding: ten doubles of 0.1 sum to just under 1, which at 20 a second
    // would floor to 19.
    const double due = std::floor(elapsed_ * charactersPerSecond_ + 1e-9);
    // Compared as a double first, so a huge count is never cast.
    if (due < static_cast<double>(glyphs_)) visible = static_cast<std::size_t>(due);
  }
  Reveal(visible);
  if (visible_ >= glyphs_) Finish();
}

}  // namespace engine
