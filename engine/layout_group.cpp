/*
 * Places the active children in a row or a column, one axis at a time: 0 is horizontal, 1 is
 * vertical. ApplyLayout runs LayAxis for both; it asks SizesOf what each child wants, divides the
 * space and writes position and size into the child's RectTransform. Each axis is either along the
 * run, where children share the space, or across it, where each is placed alone. Positions count
 * from the left or top edge.
 */
#include "engine/layout_group.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/rect_transform.h"

namespace engine {
namespace {

float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Put(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

}  // namespace

// Children left out here take no space and add no spacing gap either.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> children;
  for (GameObject* child : gameObject()->Children())
    if (child->ActiveSelf())
      if (auto* rt = child->GetComponent<RectTransform>()) children.push_back(rt);
  return children;
}

// With size control, the largest preferred size among the child's enabled layout elements counts.
// Without it, the present size is both minimum and preferred, so the child is never shrunk.
LayoutGroup::ChildSizes LayoutGroup::SizesOf(RectTransform* child, int axis) const {
  ChildSizes sizes;
  if (controlSize_[axis]) {
    for (ILayoutElement* element : child->gameObject()->GetComponents<ILayoutElement>()) {
      // ILayoutElement is cast to Component to ask whether it is enabled; an element that is no
      // Component counts as enabled.
      auto* component = dynamic_cast<Component*>(element);
      if (component != nullptr && !component->Enabled()) continue;
      sizes.preferred = std::max(sizes.preferred, axis == 0 ? element->PreferredWidth() : element->PreferredHeight());
    }
  } else {
    sizes.min = sizes.preferred = Get(child->Size(), axis);
  }
  sizes.flexible = forceExpand_[axis] ? 1 : 0;
  return sizes;
}

float LayoutGroup::PaddingTotal(int axis) const {
  return axis == 0 ? padding_.left + padding_.right : padding_.top + padding_.bottom;
}

// Along the run sizes add up; across it the largest counts. Three children of 100 with spacing 10
// and padding 5 at both ends need 300 + 20 + 10 = 330 along it, and 110 across.
float LayoutGroup::Preferred(int axis) const {
  const bool alongRun = vertical_ == (axis == 1);
  float total = 0;
  const auto children = LayoutChildren();
  for (RectTransform* child : children) {
    const float preferred = SizesOf(child, axis).preferred;
    total = alongRun ? total + preferred : std::max(total, preferred);
  }
  if (alongRun && !children.empty()) total += spacing_ * static_cast<float>(children.size() - 1);
  return total + PaddingTotal(axis);
}

float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
  const auto* self = GetComponent<RectTransform>();
  // With 40 to spare and a fraction of 0.5, the content starts 20 past the leading padding. A
  // negative surplus moves it back the same way, so content that is too large stays centred.
  const float surplus = Get(self->Size(), axis) - (requiredWithoutPadding + PaddingTotal(axis));
  const float fraction = axis == 0 ? HorizontalFraction(childAlignment_) : VerticalFractionFromTop(childAlignment_);
  return (axis == 0 ? padding_.left : padding_.top) + surplus * fraction;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float position, float size) {
  // Only this axis is changed below; the other is written back as read, so the vertical pass keeps
  // what the horizontal one set.
  Vector2 anchorMin = child->AnchorMin();
  Vector2 anchorMax = child->AnchorMax();
  Vector2 sizeDelta = child->SizeDelta();
  Vector2 anchored = child->AnchoredPosition();
  // Anchored at the top-left corner: x measured rightwards from the left edge, y downwards
  // from the top edge.
  const float edge = axis == 0 ? 0.0f : 1.0f;
  Put(anchorMin, axis, edge);
  Put(anchorMax, axis, edge);
  Put(sizeDelta, axis, size);
  const float pivot = Get(child->Pivot(), axis);
  // `position` is the near edge, but the anchored position refers to the pivot. Position 20, size
  // 100 and pivot 0.5 give x = 70, or y = -70 since y grows upwards.
  Put(anchored, axis, axis == 0 ? position + size * pivot : -position - size * (1 - pivot));
  child->SetAnchors(anchorMin, anchorMax);
  child->SetSizeDelta(sizeDelta);
  child->SetAnchoredPosition(anchored);
}

void LayoutGroup::MoveChildAlongAxis(RectTransform* child, int axis, float position) {
  SetChildAlongAxis(child, axis, position, Get(child->Size(), axis));
}

void LayoutGroup::LayAxis(int axis) {
  const auto* self = GetComponent<RectTransform>();
  if (self == nullptr) return;
  const float size = Get(self->Size(), axis);
  const float fraction = axis == 0 ? HorizontalFraction(childAlignment_) : VerticalFractionFromTop(childAlignment_);
  const auto children = LayoutChildren();

  if (vertical_ != (axis == 1)) {
    // Across the run: each child on its own.
    const float inner = size - PaddingTotal(axis);
    for (RectTransform* child : children) {
      const ChildSizes s = SizesOf(child, axis);
      // With 180 inside the padding and a preferred size of 100, a child gets 100, or 180 if
      // flexible. The minimum wins even when it overflows.
      const float required = std::max(s.min, std::min(inner, s.flexible > 0 ? size : s.preferred));
      const float start = StartOffset(axis, required);
      // A child that keeps its own size is aligned within its slot: 60 wide in a slot of 100 at
      // fraction 0.5, it starts 20 further in.
      if (controlSize_[axis])
        SetChildAlongAxis(child, axis, start, required);
      else
        MoveChildAlongAxis(child, axis, start + (required - Get(child->Size(), axis)) * fraction);
    }
    return;
  }

  // Along the run.
  std::vector<ChildSizes> sizes;
  float totalMin = PaddingTotal(axis);
  float totalPreferred = PaddingTotal(axis);
  float totalFlexible = 0;
  for (RectTransform* child : children) {
    sizes.push_back(SizesOf(child, axis));
    totalMin += sizes.back().min;
    // A preferred size below the minimum counts as the minimum, here and in the loop that places
    // the children.
    totalPreferred += std::max(sizes.back().min, sizes.back().preferred);
    totalFlexible += sizes.back().flexible;
  }
  if (!children.empty()) {
    const float gaps = spacing_ * static_cast<float>(children.size() - 1);
    totalMin += gaps;
    totalPreferred += gaps;
  }
  float position = axis == 0 ? padding_.left : padding_.top;
  float perFlexible = 0;
  const float surplus = size - totalPreferred;
  // Space beyond the preferred sizes goes to the flexible children in equal units; with none,
  // alignment shifts the whole run instead. StartOffset adds the padding itself, so it is passed
  // the total without it.
  if (surplus > 0) {
    if (totalFlexible == 0)
      position = StartOffset(axis, totalPreferred - PaddingTotal(axis));
    else
      perFlexible = surplus / totalFlexible;
  }
  float shrink = 1;  // 0 at the minimum sizes, 1 at the preferred ones
  // With minimums totalling 100, preferred sizes 300 and a size of 200, shrink is 0.5, and a child
  // with minimum 20 and preferred 60 gets 40. Equal totals are skipped to avoid dividing by zero.
  if (totalMin != totalPreferred) shrink = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
  for (std::size_t i = 0; i < children.size(); ++i) {
    RectTransform* child = children[i];
    const ChildSizes& s = sizes[i];
    const float childSize = s.min + (std::max(s.min, s.preferred) - s.min) * shrink + s.flexible * perFlexible;
    if (controlSize_[axis])
      SetChildAlongAxis(child, axis, position, childSize);
    else
      MoveChildAlongAxis(child, axis, position + (childSize - Get(child->Size(), axis)) * fraction);
    position += childSize + spacing_;
  }
}

// Widths are set first, so an element whose preferred height depends on its width is asked for it
// once the width is in place.
void LayoutGroup::ApplyLayout() {
  LayAxis(0);
  LayAxis(1);
}

}  // namespace engine
