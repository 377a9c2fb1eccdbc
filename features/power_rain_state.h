#pragma once

namespace Plumvale2::PowerRain {

// Cooldown is the charging state. The values are stored (preference "PowerRainState").
enum class PowerRainState { Raining = 0, Cooldown = 1, Ready = 2 };

}  // namespace Plumvale2::PowerRain
