#pragma once

namespace Plumvale2::Hud {

// The user property that names the screen on show, and the screen names the HUD reports.
struct AnalyticsConstants {
  static constexpr const char* CURRENT_SCREEN = "current_screen";
  static constexpr const char* MAIN_SCREEN = "Main_Screen";
  static constexpr const char* UPGRADE_SCREEN = "upgrade_screen";
  static constexpr const char* POWER_RAIN_SCREEN = "power_rain_screen";
  static constexpr const char* LANDMARKS_SCREEN = "landmarks_screen";
  static constexpr const char* WELCOME_BACK_SCREEN = "WelcomeBack_Screen";
  static constexpr const char* BREAKING_NEWS_SCREEN = "BreakingNews_Screen";
};

}  // namespace Plumvale2::Hud
