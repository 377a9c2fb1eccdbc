/*
 * Switches a toggle on or off and keeps its graphic and its group in step. Clicks and both setters
 * go through Set, which applies the group's rules before changing anything. A refused or unchanged
 * value raises no event.
 */
#include "engine/toggle.h"

#include "engine/graphic.h"
#include "engine/toggle_group.h"

namespace engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  ToggleGroup* group = group_.Get();
  if (!on && group != nullptr && !group->allowSwitchOff_ && !group->forcingOff_) {
    // The last toggle on in a strict group stays on.
    bool otherOn = false;
    for (Toggle* t : group->Toggles()) otherOn = otherOn || (t != this && t->isOn_);
    if (!otherOn) return;
  }
  // Stored before the group is told, so that a toggle being switched off in response finds this
  // one on and is not held back as the last.
  isOn_ = on;
  ShowState();
  if (on && group != nullptr) group->NotifyToggleOn(this);
  // Raised last, once the graphic and the group have been updated.
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic;
  ShowState();
}

void Toggle::ShowState() {
  if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
  // Leaves the old group first, so the toggle is not registered in two at once.
  if (ToggleGroup* old = group_.Get()) old->Unregister(this);
  group_ = group;
  if (group == nullptr) return;
  group->Register(this);
  if (isOn_) group->NotifyToggleOn(this);
}

void Toggle::OnPointerClick(const PointerEventData& /*event*/) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* group = group_.Get()) group->Unregister(this);
}

}  // namespace engine
