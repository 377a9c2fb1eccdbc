#pragma once

#include "engine/vector.h"

namespace Scripts::Utility {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// The colours an editor paints an object's row with in its object list. Data only: nothing in the
// running game reads it.
struct HierarchyHighlighter {
  static constexpr engine::Color DEFAULT_BACKGROUND_COLOR{0.76f, 0.76f, 0.76f, 1};
  static constexpr engine::Color DEFAULT_BACKGROUND_COLOR_INACTIVE{0.306f, 0.396f, 0.612f, 1};
  static constexpr engine::Color DEFAULT_TEXT_COLOR{0, 0, 0, 1};

  HierarchyHighlighter() = default;
  explicit HierarchyHighlighter(engine::Color background) : Background_Color(background) {}
  HierarchyHighlighter(engine::Color background, engine::Color text, FontStyle style)
      : Text_Color(text), TextStyle(style), Background_Color(background) {}

  engine::Color Text_Color = DEFAULT_TEXT_COLOR;
  FontStyle TextStyle = FontStyle::Normal;
  engine::Color Background_Color = DEFAULT_BACKGROUND_COLOR;
  bool Custom_Inactive_Colors = false;
  engine::Color Text_Color_Inactive = DEFAULT_TEXT_COLOR;
  FontStyle TextStyle_Inactive = FontStyle::Normal;
  engine::Color Background_Color_Inactive = DEFAULT_BACKGROUND_COLOR_INACTIVE;
};

}  // namespace Scripts::Utility
