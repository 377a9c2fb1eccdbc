#pragma once

#include "engine/component.h"
#include "engine/owned_event.h"

namespace Plumvale2::Timer {

// Start-up puts it on its own object and hands it to TimerSystem::Init; the clock registry saves
// all clocks when it is disposed. Nothing in the game disposes it.
class TimerListener final : public engine::Component {
 public:
  engine::OwnedEvent<TimerListener> OnShutdown;

  void Dispose() { OnShutdown.Invoke(); }
};

}  // namespace Plumvale2::Timer
