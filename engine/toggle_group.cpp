/*
 * Keeps the members as handles and resolves them through Toggles(), on which the other queries and
 * loops run. Both loops that turn members off hold forcingOff_ raised while the values change.
 */
#include "engine/toggle_group.h"

#include <algorithm>
#include <utility>

#include "engine/toggle.h"

namespace engine {

// Built afresh on each call, so a toggle that joins or leaves from a notification does not disturb
// the caller's loop.
std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> live;
  for (const auto& h : toggles_)
    if (Toggle* t = h.Get()) live.push_back(t);
  return live;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (Toggle* t : Toggles())
    if (t->IsOn()) on.push_back(t);
  return on;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::SetAllTogglesOff() {
  // The earlier value is put back rather than false, so a nested run leaves the flag raised for
  // the outer one.
  const bool was = std::exchange(forcingOff_, true);
  for (Toggle* t : Toggles()) t->SetIsOn(false);
  forcingOff_ = was;
}

void ToggleGroup::Start() {
  if (allowSwitchOff_ || AnyTogglesOn()) return;
  const auto toggles = Toggles();
  if (!toggles.empty()) toggles.front()->SetIsOn(true);
}

void ToggleGroup::Register(Toggle* toggle) {
  if (std::none_of(toggles_.begin(), toggles_.end(), [toggle](const auto& h) { return h.Get() == toggle; }))
    toggles_.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
  std::erase_if(toggles_, [toggle](const auto& h) { return h.Get() == toggle || !h; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
  const bool was = std::exchange(forcingOff_, true);
  for (Toggle* t : Toggles())
    if (t != on) t->SetIsOn(false);
  forcingOff_ = was;
}

}  // namespace engine
