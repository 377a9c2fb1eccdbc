#pragma once

#include <vector>

#include "engine/rich_text.h"
#include "engine/text_measurer.h"

namespace engine {

// One laid-out line: its runs with their measured widths.
struct TextLine {
  std::vector<TextRun> runs;
  std::vector<float> runWidths;
  float width = 0;
};

// Breaks runs into lines: at every "\n", and with `wrap` greedily at spaces so that no line is
// wider than `maxWidth` (the spaces at a break are dropped); a word wider than a line on its own
// is broken between code points. Empty text has no lines; each "\n" starts one more.
class TextLayout {
 public:
  static std::vector<TextLine> Lay(const std::vector<TextRun>& runs, float fontSize, bool wrap, float maxWidth,
                                   const TextMeasurer& measurer);
};

}  // namespace engine
