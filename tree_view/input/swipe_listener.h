#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/finger.h"
#include "engine/subscription.h"

namespace Plumvale2::Input {

// Relays every finger-down and finger-up of the gesture layer, from its start until it goes.
class SwipeListener : public engine::Component {
 public:
  engine::EventView<const engine::Finger&>& OnStartSwipe() { return onStartSwipe; }
  engine::EventView<const engine::Finger&>& OnEndSwipe() { return onEndSwipe; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void HandleFingerDown(const engine::Finger& finger) { onStartSwipe.Invoke(finger); }
  void HandleFingerUp(const engine::Finger& finger) { onEndSwipe.Invoke(finger); }

  engine::Event<const engine::Finger&> onStartSwipe;
  engine::Event<const engine::Finger&> onEndSwipe;
  engine::Subscription downSubscription;
  engine::Subscription upSubscription;
};

}  // namespace Plumvale2::Input
