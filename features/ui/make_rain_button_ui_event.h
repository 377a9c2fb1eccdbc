#pragma once

#include "foundation/kx_event.h"

namespace Plumvale2::PowerRain::UI {

// A rain was just started from the panel, with its multiplier.
class MakeRainButtonUIEvent : public KXUnity::Events::KXEvent {
 public:
  explicit MakeRainButtonUIEvent(int bonusMultiplier = 2) : bonusMultiplier(bonusMultiplier) {}
  int bonusMultiplier;
};

}  // namespace Plumvale2::PowerRain::UI
