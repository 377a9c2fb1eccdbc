#pragma once

#include "hud/welcome_back/welcome_back_services.h"

namespace engine {
class Scene;
}

namespace Plumvale2::Popups {

// The scene builders of the two welcome-back popups, "WelcomeBackPopup" and
// "WelcomeBackPopup_Managers": a canvas above the game with a full-screen background that takes
// every click and swipe, a panel, and an animator whose "Out" state ends in "ClosePopup".
class WelcomeBackScenes {
 public:
  static constexpr const char* kWelcomeBackPopup = "WelcomeBackPopup";
  static constexpr const char* kWelcomeBackManagers = "WelcomeBackPopup_Managers";
  // Above the game and its HUD, below the application and consent popups.
  static constexpr int kSortingOrder = 90;
  static constexpr float kOutSeconds = 0.3f;

  WelcomeBackScenes() = delete;

  // Registers both builders with the current runtime's scene manager.
  static void Register(const WelcomeBackServices& services);
  static void BuildWelcomeBackPopup(engine::Scene& scene, const WelcomeBackServices& services);
  static void BuildWelcomeBackManagers(engine::Scene& scene, const WelcomeBackServices& services);
};

}  // namespace Plumvale2::Popups
