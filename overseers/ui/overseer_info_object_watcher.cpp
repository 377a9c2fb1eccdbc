/*
 * Calls the derived class's hook on each holder update while enabled, and once on enable if an
 * overseer is already bound.
 */
#include "overseers/ui/overseer_info_object_watcher.h"

namespace Plumvale2::OverseerService::UI {

void OverseerInfoObjectWatcher::OnEnable() {
  auto* holder = overseerInfoObject.Get();
  if (!holder) return;
  if (holder->Initialized() && holder->Info()) Relay();
  holderUpdated = holder->Updated().Add([this] { Relay(); });
}

void OverseerInfoObjectWatcher::OnDisable() { holderUpdated.Reset(); }

OverseerInfo* OverseerInfoObjectWatcher::Info() const {
  auto* holder = overseerInfoObject.Get();
  return holder ? holder->Info().get() : nullptr;
}

// The check lets derived classes use Info() in the hook without a null test.
void OverseerInfoObjectWatcher::Relay() {
  if (Info()) OverseerInfoObjectUpdated();
}

}  // namespace Plumvale2::OverseerService::UI
