#pragma once

#include <vector>

#include "engine/alignment.h"
#include "engine/component.h"
#include "engine/i_layout_element.h"

namespace engine {

class RectTransform;

struct Padding {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
};

// Places the active children (with a RectTransform) of its object in a row or a column, in
// sibling order, inside the padding with `spacing` between them; the base of
// HorizontalLayoutGroup and VerticalLayoutGroup.
//
// Along each axis a child's size is its preferred size (ILayoutElement on it: a text, a nested
// group; zero otherwise) when the group controls child size on that axis, else its own size.
// With force expand the space left over is shared equally (the children grow when their size is
// controlled, else their slots do and they sit in them by the child alignment); without it the
// children keep their sizes and the whole run is placed by the child alignment. When the
// preferred sizes do not fit, controlled children shrink in proportion. Across the run, a
// controlled child takes the full inner width (force expand) or its preferred size capped by it.
// Children are anchored at the group's top-left. The layout is applied on every canvas update
// (each frame, each raycast and draw list), so it follows children coming, going and changing.
class LayoutGroup : public Component, public ILayoutElement {
 public:
  Padding GetPadding() const { return padding_; }
  void SetPadding(Padding padding) { padding_ = padding; }
  float Spacing() const { return spacing_; }
  void SetSpacing(float spacing) { spacing_ = spacing; }
  Alignment ChildAlignment() const { return childAlignment_; }
  void SetChildAlignment(Alignment alignment) { childAlignment_ = alignment; }
  bool ChildControlWidth() const { return controlSize_[0]; }
  bool ChildControlHeight() const { return controlSize_[1]; }
  void SetChildControlWidth(bool on) { controlSize_[0] = on; }
  void SetChildControlHeight(bool on) { controlSize_[1] = on; }
  bool ChildForceExpandWidth() const { return forceExpand_[0]; }
  bool ChildForceExpandHeight() const { return forceExpand_[1]; }
  void SetChildForceExpandWidth(bool on) { forceExpand_[0] = on; }
  void SetChildForceExpandHeight(bool on) { forceExpand_[1] = on; }

  // Sets the children's rectangles now: width first, then height (so texts wrap in the width
  // they were given).
  void ApplyLayout();

  // Padding plus the children's preferred sizes (summed with spacing along the run, the
  // largest across it).
  float PreferredWidth() const override { return Preferred(0); }
  float PreferredHeight() const override { return Preferred(1); }

 protected:
  explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  struct ChildSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
  };

  std::vector<RectTransform*> LayoutChildren() const;
  ChildSizes SizesOf(RectTransform* child, int axis) const;
  float Preferred(int axis) const;
  void LayAxis(int axis);
  float PaddingTotal(int axis) const;
  float StartOffset(int axis, float requiredWithoutPadding) const;
  static void SetChildAlongAxis(RectTransform* child, int axis, float position, float size);
  static void MoveChildAlongAxis(RectTransform* child, int axis, float position);

  bool vertical_;
  Padding padding_;
  float spacing_ = 0;
  Alignment childAlignment_ = Alignment::UpperLeft;
  bool controlSize_[2] = {true, true};
  bool forceExpand_[2] = {true, true};
};

}  // namespace engine
