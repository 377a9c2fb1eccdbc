#pragma once

#include <memory>
#include <string_view>

namespace engine {

// Font metrics for laying out text. This base class is the headless stand-in: every code point
// advances half the font size and a line is 1.2 font sizes high. The SDL backend installs a
// subclass with real font metrics, so wrapping and preferred sizes follow the font drawn.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;

  // Width of a run of UTF-8 text set at `fontSize`.
  virtual float Width(std::string_view utf8, float fontSize) const;
  // Distance from one line's top to the next.
  virtual float LineHeight(float fontSize) const;

  // The measurer in use; null restores the stand-in.
  static const TextMeasurer& Current();
  static void Set(std::shared_ptr<const TextMeasurer> measurer);

  // Code points in a UTF-8 string (continuation bytes are not counted).
  static std::size_t CodePoints(std::string_view utf8);
};

}  // namespace engine
