#pragma once

#include "engine/component.h"
#include "engine/owned_event.h"

namespace Plumvale2::Timer {

// Lives on the persistent "GlobalTimerObject" and raises the scaled frame time once per frame;
// the timer system's master tick listens.
class GlobalTimer final : public engine::Component {
 public:
  engine::OwnedEvent<GlobalTimer, float> OnUpdate;

 protected:
  void Update() override;
};

}  // namespace Plumvale2::Timer
