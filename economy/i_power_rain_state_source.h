#pragma once

#include "engine/date_time.h"

namespace Plumvale2::OffGameTimer {

// What the session-end record reads of the power-rain controller when the game is left.
class IPowerRainStateSource {
 public:
  virtual ~IPowerRainStateSource() = default;

  // The controller's current state is Raining.
  virtual bool IsRaining() const = 0;
  // The end of the running rain (UTC).
  virtual engine::DateTime GetPowerRainEndTime() const = 0;
  // 2, 4, 8 or 16.
  virtual int GetBonusMultiplier() const = 0;
};

}  // namespace Plumvale2::OffGameTimer
