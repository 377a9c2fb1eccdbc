#pragma once

#include "foundation/kx_event.h"

namespace Plumvale2::PowerRain::UI {

// A rain has just been started from the power-rain panel.
class MakeRainButtonUIEvent : public KXUnity::Events::KXEvent {
 public:
  MakeRainButtonUIEvent() = default;
  explicit MakeRainButtonUIEvent(int multiplier) : bonusMultiplier(multiplier) {}

  int bonusMultiplier = 0;  // the multiplier of that rain
};

}  // namespace Plumvale2::PowerRain::UI
