/*
 * Filters the taps of engine::Fingers through Passes and raises the accepted ones again as its own
 * event.
 */
#include "tree_view/input/tap_listener.h"

#include "engine/fingers.h"

namespace Plumvale2::Input {

bool TapListener::Passes(const engine::Finger& finger) const {
  if (IgnoreStartedOverGui && finger.StartedOverGui) return false;
  if (IgnoreIsOverGui && finger.IsOverGui) return false;
  if (RequiredTapCount > 0 && finger.TapCount != RequiredTapCount) return false;
  // The test for above 0 also keeps the modulo from dividing by zero. With 2, tap counts 1, 2, 3
  // leave 1, 0, 1, so only the second passes.
  if (RequiredTapInterval > 0 && finger.TapCount % RequiredTapInterval != 0) return false;
  return true;
}

void TapListener::OnEnable() { tapSubscription = engine::Fingers::OnFingerTap.Add(this, &TapListener::HandleFingerTap); }

void TapListener::OnDisable() { tapSubscription.Reset(); }

void TapListener::HandleFingerTap(const engine::Finger& finger) {
  if (Passes(finger)) onFinger.Invoke(finger);
}

}  // namespace Plumvale2::Input
