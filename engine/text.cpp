/*
 * Splits a text into coloured runs, lays them out in lines and emits one draw command with a
 * rectangle for each run. Every layout starts from Runs and is made afresh on each call, so
 * changes to text, size or rectangle need no invalidation here.
 */
#include "engine/text.h"

#include <algorithm>

#include "engine/draw_list.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"

namespace engine {

Text::Text() { SetColor(Color::Black()); }

std::vector<TextRun> Text::Runs() const {
  const Color base = DrawColor();
  if (!richText_) {
    // Empty plain text gives no runs at all, not one empty run.
    if (text_.empty()) return {};
    return {TextRun{text_, base}};
  }
  return RichText::Parse(text_, base);
}

std::string Text::PlainText() const { return richText_ ? RichText::PlainText(text_) : text_; }

float Text::RectWidth() const {
  const auto* rt = GetComponent<RectTransform>();
  return rt != nullptr ? rt->Size().x : 0;
}

std::vector<TextLine> Text::Lines() const {
  return TextLayout::Lay(Runs(), fontSize_, wrap_, RectWidth(), TextMeasurer::Current());
}

float Text::PreferredWidth() const {
  float widest = 0;
  for (const TextLine& line : TextLayout::Lay(Runs(), fontSize_, false, 0, TextMeasurer::Current()))
    widest = std::max(widest, line.width);
  return widest;
}

float Text::PreferredHeight() const {
  return static_cast<float>(Lines().size()) * TextMeasurer::Current().LineHeight(fontSize_);
}

void Text::AppendDrawCommands(DrawList& list, const ScreenFrame& frame) {
  const auto* rt = GetComponent<RectTransform>();
  // The base colour decides: at zero alpha nothing is drawn, whatever colours the markup names.
  if (rt == nullptr || DrawColor().a <= 0) return;
  const std::vector<TextLine> lines = Lines();
  if (lines.empty()) return;
  const Rect local = rt->LocalRect();
  const float lineHeight = TextMeasurer::Current().LineHeight(fontSize_);
  const float total = static_cast<float>(lines.size()) * lineHeight;
  // Y grows upwards. With a height of 100 and two lines of 40, a fraction of 0.5 puts the top 10
  // below YMax; text taller than the rectangle makes the difference negative and starts above it.
  const float top = local.YMax() - (local.height - total) * VerticalFractionFromTop(alignment_);

  DrawCommand command;
  command.kind = DrawKind::Text;
  command.source = gameObject()->Name();
  command.color = DrawColor();
  command.Place(frame, local);
  command.fontSize = fontSize_ * frame.ScaleY();
  command.alignment = alignment_;
  command.wrap = wrap_;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TextLine& line = lines[i];
    const float lineTop = top - static_cast<float>(i) * lineHeight;
    float x = local.x + (local.width - line.width) * HorizontalFraction(alignment_);
    for (std::size_t r = 0; r < line.runs.size(); ++r) {
      // A rectangle's y is its lower edge, hence one line height below lineTop.
      const Rect runRect{x, lineTop - lineHeight, line.runWidths[r], lineHeight};
      command.runs.push_back({line.runs[r].text, line.runs[r].color, DrawCommand::Unrotated(frame, runRect)});
      x += line.runWidths[r];
    }
  }
  list.Add(std::move(command));
}

}  // namespace engine
