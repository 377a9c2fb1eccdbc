#pragma once

namespace Plumvale2::PowerRain::UI {

// The animator trigger names of the power-rain views.
struct PowerRainAnimations {
  static constexpr const char* PowerRainButtonRaining = "On";
  static constexpr const char* PowerRainButtonReady = "Off";
  static constexpr const char* PowerRainStart = "In";
  static constexpr const char* PowerRainStop = "Out";
  static constexpr const char* PowerRainRewardedAvailable = "Available";
  static constexpr const char* PowerRainRewardedMAX = "Max";
};

}  // namespace Plumvale2::PowerRain::UI
