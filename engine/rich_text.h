#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/vector.h"

namespace engine {

// A stretch of text in one colour.
struct TextRun {
  std::string text;
  Color color;

  bool operator==(const TextRun&) const = default;
};

// The colour markup of texts: <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name> up to </color>,
// nested. Hex digits and names are case-insensitive; the names are aqua, black, blue, brown,
// cyan, darkblue, fuchsia, green, grey, lightblue, lime, magenta, maroon, navy, olive, orange,
// purple, red, silver, teal, white, yellow. A tag that is not one of these, a colour tag left
// open and a closing tag with nothing to close are shown as written.
class RichText {
 public:
  // Runs in order, adjacent runs of one colour merged, empty runs dropped. A tag's colour
  // replaces the base colour, its alpha multiplied by the base alpha (so a fading text fades
  // its coloured parts too).
  static std::vector<TextRun> Parse(std::string_view text, Color base);
  // The text as shown, without the tags that take effect.
  static std::string PlainText(std::string_view text);
  // "#RRGGBB", "#RRGGBBAA" or a name above.
  static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
