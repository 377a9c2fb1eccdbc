#pragma once

#include "engine/component.h"
#include "engine/owned_event.h"

namespace Plumvale2 {

// Lets a scene register back-key handlers wired in its builder: while the component lives, the
// back key reaching it runs `backKeyEvents`.
class BackKeyRegisterComponent final : public engine::Component {
 public:
  explicit BackKeyRegisterComponent(float delay = 0.5f) : backKeyDelay(delay) {}

  engine::OwnedEvent<BackKeyRegisterComponent> backKeyEvents;
  float backKeyDelay;

  void ExecuteEvents();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool registered = false;
};

}  // namespace Plumvale2
