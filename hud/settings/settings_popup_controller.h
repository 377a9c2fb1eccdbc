#pragma once

#include <memory>

#include "engine/subscription.h"

namespace KxAudioService {
class IAudioService;
}

namespace Plumvale2::Popups::SettingsPopup {

class SettingsPopup;

// What the settings popup does beyond its own buttons: opening the consent, and closing the
// popup's scene. Made by the view the first time it is enabled; lives as long as the view.
class SettingsPopupController {
 public:
  // Closes with the view's OnClosePopup and plays the popup-open sound.
  SettingsPopupController(SettingsPopup& settingsPopup, std::shared_ptr<KxAudioService::IAudioService> audioService);
  SettingsPopupController(const SettingsPopupController&) = delete;
  SettingsPopupController& operator=(const SettingsPopupController&) = delete;

  // The consent platform's privacy options when it has a form; otherwise the game's own consent
  // popup, opened over the game. Either way only the stored consent changes.
  void OpenGDPR();
  // Unloads the popup's own scene, not whatever was opened last.
  void ClosePopup();

 private:
  SettingsPopup& settingsPopup;
  std::shared_ptr<KxAudioService::IAudioService> audioService;
  engine::Subscription closing;
};

}  // namespace Plumvale2::Popups::SettingsPopup
