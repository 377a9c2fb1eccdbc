/*
 * Hooks the static finger events of engine::Fingers in Start and lets go in OnDestroy; disabling
 * the component in between drops neither subscription.
 */
#include "tree_view/input/swipe_listener.h"

#include "engine/fingers.h"

namespace Plumvale2::Input {

void SwipeListener::Start() {
  downSubscription = engine::Fingers::OnFingerDown.Add(this, &SwipeListener::HandleFingerDown);
  upSubscription = engine::Fingers::OnFingerUp.Add(this, &SwipeListener::HandleFingerUp);
}

void SwipeListener::OnDestroy() {
  downSubscription.Reset();
  upSubscription.Reset();
}

}  // namespace Plumvale2::Input
