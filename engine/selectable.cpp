/*
 * Keeps a widget's pressed and interactable flags and shows them as the tint of one graphic,
 * recomputed from the flags after each change rather than adjusted step by step.
 */
#include "engine/selectable.h"

#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/graphic.h"

namespace engine {

void Selectable::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable) pressed_ = false;
  UpdateTint();
}

// The flag separates "never set" from "set to null": after an explicit null there is no fallback
// to the object's own graphic.
Graphic* Selectable::TargetGraphic() const { return hasTarget_ ? target_.Get() : GetComponent<Graphic>(); }

void Selectable::SetTargetGraphic(Graphic* graphic) {
  // A replaced graphic is no longer updated, so it would otherwise keep its dimmed tint.
  if (Graphic* old = TargetGraphic(); old != nullptr && old != graphic) old->SetTint(Color::White());
  target_ = graphic;
  hasTarget_ = true;
  UpdateTint();
}

void Selectable::OnPointerDown(const PointerEventData& /*event*/) {
  if (!IsInteractable()) return;
  pressed_ = true;
  UpdateTint();
  if (EventSystem* events = EventSystem::Current()) events->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerUp(const PointerEventData& /*event*/) {
  pressed_ = false;
  UpdateTint();
}

void Selectable::OnEnable() { UpdateTint(); }

void Selectable::OnDisable() {
  pressed_ = false;
  if (Graphic* g = TargetGraphic()) g->SetTint(Color::White());
}

void Selectable::UpdateTint() {
  Graphic* g = TargetGraphic();
  if (g == nullptr) return;
  if (!IsActiveAndEnabled())
    g->SetTint(Color::White());
  else if (!interactable_)
    g->SetTint(kDisabledTint);
  else
    g->SetTint(pressed_ ? kPressedTint : Color::White());
}

}  // namespace engine
