#pragma once

#include <string>
#include <vector>

#include "engine/alignment.h"
#include "engine/graphic.h"
#include "engine/i_layout_element.h"
#include "engine/rich_text.h"
#include "engine/text_layout.h"

namespace engine {

// A UTF-8 text in its rectangle: font size in canvas units, alignment, colour, colour markup
// (RichText), "\n" line breaks and word wrap at the rectangle's width. Lines run top to bottom
// with the measurer's line height and may overflow the rectangle; nothing is cut. Metrics come
// from TextMeasurer::Current().
class Text : public Graphic, public ILayoutElement {
 public:
  static constexpr float kDefaultFontSize = 40;

  Text();

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment) { alignment_ = alignment; }
  // Off: lines break only at "\n".
  bool Wrap() const { return wrap_; }
  void SetWrap(bool wrap) { wrap_ = wrap; }
  // Off: tags are shown as written (input fields show what is typed).
  bool SupportRichText() const { return richText_; }
  void SetSupportRichText(bool on) { richText_ = on; }

  // The text as shown, without effective tags.
  std::string PlainText() const;
  std::vector<TextRun> Runs() const;
  // Laid out for the current rectangle width.
  std::vector<TextLine> Lines() const;

  // Widest line without wrapping.
  float PreferredWidth() const override;
  // Lines at the current width times the line height.
  float PreferredHeight() const override;

  void AppendDrawCommands(DrawList& list, const ScreenFrame& frame) override;

 private:
  float RectWidth() const;

  std::string text_;
  float fontSize_ = kDefaultFontSize;
  Alignment alignment_ = Alignment::UpperLeft;
  bool wrap_ = true;
  bool richText_ = true;
};

}  // namespace engine
