/*
 * Passes each question on to the power-rain controller and keeps no copy, so the answers are those
 * of the moment of asking.
 */
#include "economy/power_rain_state_source.h"

#include "features/power_rain_controller.h"

namespace Plumvale2::OffGameTimer {

bool PowerRainStateSource::IsRaining() const { return powerRain.CurrentState() == PowerRain::PowerRainState::Raining; }

engine::DateTime PowerRainStateSource::GetPowerRainEndTime() const { return powerRain.GetPowerRainEndTime(); }

int PowerRainStateSource::GetBonusMultiplier() const { return powerRain.BonusMultiplier; }

}  // namespace Plumvale2::OffGameTimer
