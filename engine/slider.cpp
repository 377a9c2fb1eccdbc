/*
 * Setters and pointer input alike end in Set, which clamps, stores, moves the fill and handle, and
 * then notifies. Pointer positions arrive as a fraction of the slider's width and are turned into
 * a value by SetNormalizedValue.
 */
#include "engine/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/rect_transform.h"

namespace engine {

float Slider::Clamp(float v) const {
  // Handled first because std::clamp would let NaN through.
  if (std::isnan(v)) v = minValue_;
  // std::clamp needs its bounds in order, and the minimum may be above the maximum.
  v = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
  return wholeNumbers_ ? std::nearbyint(v) : v;
}

void Slider::Set(float v, bool notify) {
  v = Clamp(v);
  if (v == value_) return;
  value_ = v;
  // Done before notifying, so listeners see the new value and matching visuals.
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
  // Needed even if the value stands, because its fraction of the range moves: 5 in 0..10 is 0.5,
  // in 4..10 about 0.17.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::NormalizedValue() const {
  if (maxValue_ == minValue_) return 0;
  return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue_ + (maxValue_ - minValue_) * t); }

void Slider::SetFillRect(RectTransform* fill) {
  fill_ = fill;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
  handle_ = handle;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float t = std::clamp(NormalizedValue(), 0.0f, 1.0f);
  // Only the x anchors change; the vertical ones stay as laid out.
  if (RectTransform* fill = fill_.Get()) fill->SetAnchors({0, fill->AnchorMin().y}, {t, fill->AnchorMax().y});
  if (RectTransform* handle = handle_.Get())
    handle->SetAnchors({t, handle->AnchorMin().y}, {t, handle->AnchorMax().y});
}

void Slider::FollowPointer(Vector2 screen) {
  RectTransform* rt = RectTransform::Of(gameObject());
  Vector2 local;
  if (!rt->ScreenPointToLocal(screen, &local)) return;
  const Rect r = rt->LocalRect();
  if (r.width <= 0) return;
  // A point 100 into a width of 400 gives 0.25; points beyond either end stick to it.
  SetNormalizedValue(std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerEventData& event) {
  Selectable::OnPointerDown(event);
  if (IsInteractable()) FollowPointer(event.position);
}

void Slider::OnDrag(const PointerEventData& event) {
  if (IsInteractable()) FollowPointer(event.position);
}

}  // namespace engine
