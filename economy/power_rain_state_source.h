#pragma once

#include "economy/i_power_rain_state_source.h"

namespace Plumvale2::PowerRain {
class PowerRainController;
}

namespace Plumvale2::OffGameTimer {

// The session-end record's view of the economy's power-rain controller, which lives in a
// library that knows nothing of the record. Holds the controller by reference: its owner keeps
// both.
class PowerRainStateSource final : public IPowerRainStateSource {
 public:
  explicit PowerRainStateSource(const PowerRain::PowerRainController& powerRain) : powerRain(powerRain) {}

  bool IsRaining() const override;
  engine::DateTime GetPowerRainEndTime() const override;
  int GetBonusMultiplier() const override;

 private:
  const PowerRain::PowerRainController& powerRain;
};

}  // namespace Plumvale2::OffGameTimer
