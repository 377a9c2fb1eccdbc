#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/i_pointer_down_handler.h"
#include "engine/i_pointer_up_handler.h"
#include "engine/vector.h"

namespace engine {

class Graphic;

// The base of the widgets a pointer works: the `interactable` switch and the target graphic,
// which shows the state (dimmed while pressed, dimmed and half transparent while not
// interactable) through its tint. The target is the graphic on the widget's own object unless
// set otherwise. A press on an interactable widget selects its object in the event system.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Interactable, enabled and on an active object.
  bool IsInteractable() const { return interactable_ && IsActiveAndEnabled(); }
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);
  bool IsPressed() const { return pressed_; }

  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;

  // The event system's selection moved to or away from this object.
  virtual void OnSelect() {}
  virtual void OnDeselect() {}

  static constexpr Color kPressedTint{0.8f, 0.8f, 0.8f, 1};
  static constexpr Color kDisabledTint{0.8f, 0.8f, 0.8f, 0.5f};

 protected:
  Selectable() = default;
  void OnEnable() override;
  void OnDisable() override;
  void UpdateTint();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  bool hasTarget_ = false;
  Handle<Graphic> target_;
};

}  // namespace engine
