/*
 * Breaks coloured text runs into lines by first cutting them into code points that remember their
 * run, so a line can end anywhere and still keep its colours. Lay splits this list at newlines and
 * hands each paragraph either straight to Emit or to WrapParagraph, which calls Emit once per
 * finished line. Widths come from the measurer passed in, both for deciding on breaks and for the
 * result.
 */
#include "engine/text_layout.h"

#include <string_view>

namespace engine {
namespace {

// One code point, as a view into its run's text, and the index of that run.
struct Glyph {
  std::string_view bytes;
  std::size_t run;
};

// Meant for a single Lay call: lines_ is never cleared, so a second call would append to the first
// result. The runs and the measurer are held by reference and must outlive it.
class Breaker {
 public:
  Breaker(const std::vector<TextRun>& runs, float fontSize, const TextMeasurer& measurer)
      : runs_(runs), fontSize_(fontSize), measurer_(measurer) {
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const std::string_view text = runs[r].text;
      std::size_t i = 0;
      while (i < text.size()) {
        // Takes the lead byte and the continuation bytes (10xxxxxx) after it, so the two bytes of
        // "ä" make one glyph and are never split.
        std::size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        glyphs_.push_back({text.substr(i, n), r});
        i += n;
      }
    }
  }

  std::vector<TextLine> Lay(bool wrap, float maxWidth) {
    // Without this, the loop below would emit one blank line for empty text.
    if (glyphs_.empty()) return lines_;
    std::size_t start = 0;
    // Goes one past the last glyph so that the end of the text closes the last paragraph; after a
    // final newline that paragraph is empty and gives a blank line.
    for (std::size_t i = 0; i <= glyphs_.size(); ++i) {
      if (i == glyphs_.size() || glyphs_[i].bytes == "\n") {
        if (wrap)
          WrapParagraph(start, i, maxWidth);
        else
          Emit(start, i);
        start = i + 1;
      }
    }
    return lines_;
  }

 private:
  bool IsSpace(std::size_t i) const { return glyphs_[i].bytes == " "; }

  // Width of glyphs [a, b), measured run by run.
  float Measure(std::size_t a, std::size_t b) const {
    float width = 0;
    std::size_t i = a;
    while (i < b) {
      std::size_t j = i;
      while (j < b && glyphs_[j].run == glyphs_[i].run) ++j;
      width += measurer_.Width(Join(i, j), fontSize_);
      i = j;
    }
    return width;
  }

  // Needs a < b and both ends in the same run, or the pointers would span unrelated strings.
  std::string_view Join(std::size_t a, std::size_t b) const {
    // Glyphs of one run are contiguous in its text.
    const char* first = glyphs_[a].bytes.data();
    const char* last = glyphs_[b - 1].bytes.data() + glyphs_[b - 1].bytes.size();
    return {first, static_cast<std::size_t>(last - first)};
  }

  // An empty range gives a line without runs and with width 0, which is how blank lines survive.
  // Each piece is measured as a whole here, so the line's width doesn't rely on the sum kept while
  // wrapping.
  void Emit(std::size_t a, std::size_t b) {
    TextLine line;
    std::size_t i = a;
    while (i < b) {
      std::size_t j = i;
      while (j < b && glyphs_[j].run == glyphs_[i].run) ++j;
      const std::string_view text = Join(i, j);
      const float width = measurer_.Width(text, fontSize_);
      line.runs.push_back({std::string(text), runs_[glyphs_[i].run].color});
      line.runWidths.push_back(width);
      line.width += width;
      i = j;
    }
    lines_.push_back(std::move(line));
  }

  void WrapParagraph(std::size_t begin, std::size_t end, float maxWidth) {
    // The small slack keeps float rounding from breaking a line that fits exactly.
    const float limit = maxWidth + 1e-3f;
    std::size_t lineStart = begin;
    std::size_t lineEnd = begin;  // the line holds [lineStart, lineEnd)
    float lineWidth = 0;
    std::size_t pos = begin;
    while (pos < end) {
      while (pos < end && IsSpace(pos)) ++pos;
      const std::size_t word = pos;
      while (pos < end && !IsSpace(pos)) ++pos;
      // Measured from lineEnd, so the spaces before the word count too. With 5 units a glyph and a
      // width of 40, "hello" takes 25 and " world" adds 30; 55 is too wide, so the break falls
      // before "world".
      const float added = Measure(lineEnd, pos);
      if (lineWidth + added <= limit) {
        lineWidth += added;
        lineEnd = pos;
        continue;
      }
      if (word == pos) break;  // only trailing spaces left, and they don't fit: dropped
      if (lineEnd > lineStart) {
        // Break before the word; the spaces between go with the break.
        Emit(lineStart, lineEnd);
        lineStart = lineEnd = word;
        lineWidth = 0;
      }
      // Place the rest glyph by glyph (the leading spaces of a paragraph stay), breaking inside
      // the word where it must.
      for (std::size_t g = lineEnd; g < pos; ++g) {
        const float w = Measure(g, g + 1);
        // The second condition leaves at least one glyph on each line, even one wider than the
        // limit.
        if (lineWidth + w > limit && lineEnd > lineStart) {
          Emit(lineStart, lineEnd);
          lineStart = g;
          lineWidth = 0;
        }
        lineWidth += w;
        lineEnd = g + 1;
      }
    }
    // Also runs for an empty paragraph, giving it its blank line.
    Emit(lineStart, lineEnd);
  }

  const std::vector<TextRun>& runs_;
  float fontSize_;
  const TextMeasurer& measurer_;
  std::vector<Glyph> glyphs_;
  std::vector<TextLine> lines_;
};

}  // namespace

std::vector<TextLine> TextLayout::Lay(const std::vector<TextRun>& runs, float fontSize, bool wrap, float maxWidth,
                                      const TextMeasurer& measurer) {
  return Breaker(runs, fontSize, measurer).Lay(wrap, maxWidth);
}

}  // namespace engine
