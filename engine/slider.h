#pragma once

#include "engine/event.h"
#include "engine/handle.h"
#include "engine/i_drag_handler.h"
#include "engine/selectable.h"

namespace engine {

class RectTransform;

// A value between `minValue` and `maxValue`, left to right across the slider's rectangle. A
// press while interactable jumps the value to the pointer and a drag follows it. With
// `wholeNumbers` values are rounded (halves to even) after clamping. The fill rectangle, when
// set, is stretched from the left to the value; the handle rectangle is anchored at it.
class Slider : public Selectable, public IDragHandler {
 public:
  Event<float> onValueChanged;

  float MinValue() const { return minValue_; }
  float MaxValue() const { return maxValue_; }
  bool WholeNumbers() const { return wholeNumbers_; }
  float Value() const { return value_; }
  // Each re-clamps the value, raising onValueChanged when that changes it.
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool whole);
  // Clamped (NaN reads as the minimum); raises onValueChanged when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0 at the minimum, 1 at the maximum (0 when they are equal).
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  void SetFillRect(RectTransform* fill);
  void SetHandleRect(RectTransform* handle);

  void OnPointerDown(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void FollowPointer(Vector2 screen);

  float minValue_ = 0;
  float maxValue_ = 1;
  float value_ = 0;
  bool wholeNumbers_ = false;
  Handle<RectTransform> fill_;
  Handle<RectTransform> handle_;
};

}  // namespace engine
