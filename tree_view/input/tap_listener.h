#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/finger.h"
#include "engine/subscription.h"

namespace Plumvale2::Input {

// Passes on the gesture layer's taps that meet its settings, while it is enabled.
class TapListener : public engine::Component {
 public:
  bool IgnoreStartedOverGui = true;
  bool IgnoreIsOverGui = false;
  // Above 0: only the tap whose count equals it.
  int RequiredTapCount = 0;
  // Above 0: only taps whose count is a multiple of it (with 2: the 2nd, 4th, ... in a row).
  int RequiredTapInterval = 2;

  engine::EventView<const engine::Finger&>& OnFinger() { return onFinger; }

  // Whether a tap of this finger passes the settings.
  bool Passes(const engine::Finger& finger) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandleFingerTap(const engine::Finger& finger);

  engine::Event<const engine::Finger&> onFinger;
  engine::Subscription tapSubscription;
};

}  // namespace Plumvale2::Input
