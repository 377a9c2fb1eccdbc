#pragma once

#include <memory>

#include "hud/settings/settings_popup.h"

namespace engine {
class AnimatorController;
class Scene;
}  // namespace engine

namespace Plumvale2::Popups::SettingsPopup {

// The scene "SettingsPopup" as a builder: a canvas over the game with a backdrop that takes
// every click and swipe meant for what lies below, and the panel with the three switches, the
// language stepper, the privacy and restore buttons and the close button. Object names are
// stable for tests and QA (docs/architecture.md lists them).
class SettingsPopupScene {
 public:
  static constexpr const char* kName = "SettingsPopup";
  // Above the game's canvases, below the application popups (100) and the consent popup (110)
  // that it may open.
  static constexpr int kSortingOrder = 60;
  // The popup animator's trigger that plays its exit; the exit ends in "ClosePopup".
  static constexpr const char* kOutTrigger = "Out";
  static constexpr float kTransitionSeconds = 0.2f;

  SettingsPopupScene() = delete;

  // Registers the builder with the current runtime's scene manager.
  static void Register(SettingsPopup::Services services);
  // `withNotificationButton` false builds the popup without its notification switch.
  static void Build(engine::Scene& scene, const SettingsPopup::Services& services, bool withNotificationButton = true);

  // In, Idle, Out; "Out" ends in the "ClosePopup" event. Unscaled time, so a paused game still closes it.
  static std::shared_ptr<const engine::AnimatorController> PopupAnimatorController();
  // A switch shows its child "On" while the bool "Enable" holds, else its child "Off".
  static std::shared_ptr<const engine::AnimatorController> SwitchAnimatorController();
};

}  // namespace Plumvale2::Popups::SettingsPopup
