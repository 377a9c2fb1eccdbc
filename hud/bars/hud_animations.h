/*
 * Names the triggers from which the bars' animator graphs are built.
 */
#pragma once

namespace Plumvale2::Hud {

// The bars' animator triggers.
struct HudAnimations {
  static constexpr const char* BottomHudSetDefault = "SetDefault";
  static constexpr const char* BottomHudSetUpgrade = "SetUpgrade";
  static constexpr const char* BottomHudSetPowerRain = "SetPowerRain";
  // The string differs from the name; the graph's "Landmarks" state answers to it.
  static constexpr const char* BottomHudSetLandmarks = "SetLuxuryShop";
  static constexpr const char* IncreaseTreeLevel = "Increase";
};

}  // namespace Plumvale2::Hud
