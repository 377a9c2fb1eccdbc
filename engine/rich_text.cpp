/*
 * Splits text with colour tags into runs of a single colour. Tokenize cuts the text into literals
 * and tags, MatchTags pairs closing tags with opening ones, and Parse walks the tokens with a
 * stack of colours to build the runs. Tokens are views into the caller's text, while runs own
 * their strings and can outlive it. Tags that are unknown, malformed or unpaired stay in the
 * output as text.
 */
#include "engine/rich_text.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <utility>

namespace engine {
namespace {

// The first colour component sits in the top byte and alpha in the lowest, the order in which
// FromRgba unpacks them.
struct NamedColor {
  std::string_view name;
  std::uint32_t rgba;
};

// The size must match the number of entries. Too small does not compile, and too large adds an
// entry with an empty name, which would match an empty colour value.
constexpr std::array<NamedColor, 22> kNamed{{
    {"aqua", 0x00ffffff},     {"black", 0x000000ff},  {"blue", 0x0000ffff},    {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},     {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
    {"grey", 0x808080ff},     {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},  {"magenta", 0xff00ffff},
    {"maroon", 0x800000ff},   {"navy", 0x000080ff},   {"olive", 0x808000ff},   {"orange", 0xffa500ff},
    {"purple", 0x800080ff},   {"red", 0xff0000ff},    {"silver", 0xc0c0c0ff},  {"teal", 0x008080ff},
    {"white", 0xffffffff},    {"yellow", 0xffff00ff},
}};

Color FromRgba(std::uint32_t v) {
  return Color::FromBytes(static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                          static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v));
}

// The casts to unsigned char are needed because tolower is undefined for negative values, which
// bytes beyond ASCII can have as plain char.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text split into literal stretches and colour tags. Tags that find no partner are turned
// into literals before the runs are made.
struct Token {
  enum class Kind { Literal, Open, Close } kind;
  std::string_view text;  // as written
  Color color;            // of an Open tag
  bool matched = false;
};

// Literal text is held back until a valid tag or the end of the text, so a stray '<' does not
// split it. In "a<b<color=red>x" the first '<' fails as a tag, the second succeeds, and the tokens
// are "a<b", the tag and "x".
std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> tokens;
  std::size_t literalStart = 0;
  auto flushLiteral = [&](std::size_t end) {
    if (end > literalStart) tokens.push_back({Token::Kind::Literal, s.substr(literalStart, end - literalStart), {}});
  };
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '<') {
      ++i;
      continue;
    }
    const std::size_t close = s.find('>', i + 1);
    // With no '>' left, no later '<' can form a tag either, so the rest is literal.
    if (close == std::string_view::npos) break;
    const std::string_view inner = s.substr(i + 1, close - i - 1);
    const std::string_view whole = s.substr(i, close - i + 1);
    constexpr std::string_view kOpen = "color=";
    std::optional<Token> tag;
    if (EqualsIgnoreCase(inner, "/color")) {
      tag = Token{Token::Kind::Close, whole, {}};
    } else if (inner.size() > kOpen.size() && EqualsIgnoreCase(inner.substr(0, kOpen.size()), kOpen)) {
      std::string_view value = inner.substr(kOpen.size());
      // The value may be quoted, as markup written for other text engines often has it.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      // A value that is no colour, such as an empty pair of quotes, leaves tag unset, and the
      // whole tag becomes text.
      if (auto color = RichText::ParseColor(value)) tag = Token{Token::Kind::Open, whole, *color};
    }
    if (!tag) {
      // Not a tag we know: the '<' is text; a later '<' inside may still start one.
      ++i;
      continue;
    }
    flushLiteral(i);
    tokens.push_back(*tag);
    i = close + 1;
    literalStart = i;
  }
  flushLiteral(s.size());
  return tokens;
}

// A closing tag takes the nearest opening tag still waiting. With two opening tags and one closing
// tag, the second is paired and the first stays unmatched. A closing tag with nothing open is left
// unmatched too.
void MatchTags(std::vector<Token>& tokens) {
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == Token::Kind::Open) {
      open.push_back(i);
    } else if (tokens[i].kind == Token::Kind::Close && !open.empty()) {
      tokens[open.back()].matched = true;
      tokens[i].matched = true;
      open.pop_back();
    }
  }
}

// Joins text to the previous run when the colour is the same, so an unpaired tag does not break up
// the text around it.
void Append(std::vector<TextRun>& runs, std::string_view text, Color color) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().color == color) {
    runs.back().text.append(text);
    return;
  }
  runs.push_back({std::string(text), color});
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
  if (!value.empty() && value.front() == '#') {
    const std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    std::uint32_t v = 0;
    for (const char c : hex) {
      const int d = HexDigit(c);
      if (d < 0) return std::nullopt;
      // Each digit adds four bits, so the eight digits allowed above fill the 32 bits exactly.
      v = v << 4 | static_cast<std::uint32_t>(d);
    }
    // Six digits carry no alpha, so full alpha is appended: #112233 becomes 0x112233ff.
    if (hex.size() == 6) v = v << 8 | 0xff;
    return FromRgba(v);
  }
  for (const auto& named : kNamed)
    if (EqualsIgnoreCase(named.name, value)) return FromRgba(named.rgba);
  return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view text, Color base) {
  auto tokens = Tokenize(text);
  MatchTags(tokens);
  std::vector<TextRun> runs;
  // The base colour stays at the bottom. A matched closing tag always follows its own opening tag,
  // so popping never empties the stack.
  std::vector<Color> colors{base};
  for (const Token& t : tokens) {
    if (t.matched && t.kind == Token::Kind::Open) {
      // Alpha is scaled by the base and not by the enclosing tag, so nesting does not fade text
      // further. A tag alpha of 1 over a base alpha of 0.5 gives 0.5.
      colors.push_back({t.color.r, t.color.g, t.color.b, t.color.a * base.a});
    } else if (t.matched && t.kind == Token::Kind::Close) {
      colors.pop_back();
    } else {
      Append(runs, t.text, colors.back());
    }
  }
  return runs;
}

std::string RichText::PlainText(std::string_view text) {
  std::string plain;
  // Going through Parse keeps unpaired tags in the result, just as they would be shown. The base
  // colour has no effect on the text.
  for (const TextRun& run : Parse(text, Color::White())) plain += run.text;
  return plain;
}

}  // namespace engine
