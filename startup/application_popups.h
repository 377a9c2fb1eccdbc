#pragma once

#include <memory>

#include "startup/back_key_action.h"
#include "startup/error_popup_ui.h"

namespace Plumvale2::SceneManagement {
class ISceneLoader;
}

namespace Plumvale2::Popups {

// The two application popups as scene builders: the quit confirmation "ExitGamePopup" and the
// generic "ErrorPopup". Each is a screen-space canvas drawn over the game with a backdrop that
// takes the clicks meant for what lies below.
class ApplicationPopups {
 public:
  static constexpr const char* kExitGamePopup = "ExitGamePopup";
  static constexpr const char* kErrorPopup = "ErrorPopup";
  // Above the game's own canvases.
  static constexpr int kSortingOrder = 100;

  ApplicationPopups() = delete;

  // Registers both builders with the scene manager of the current runtime. `lookup` turns the
  // error popup's localization keys into texts; without one the keys are shown.
  static void Register(ErrorPopupUI::TextLookup lookup = {});

  // The back key's bottom handler: opens the quit confirmation additively through the loader.
  static BackKeyAction OpenExitGamePopupAction(std::shared_ptr<SceneManagement::ISceneLoader> loader);
};

}  // namespace Plumvale2::Popups
