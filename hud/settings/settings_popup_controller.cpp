/*
 * Does the popup's work outside its own view: the opening sound, the privacy consent and unloading
 * the scene. It listens to the popup's close event and reads the scene loader from the popup's
 * services at each use. The popup owns it, so the reference it holds stays valid.
 */
#include "hud/settings/settings_popup_controller.h"

#include <utility>

#include "audio/i_audio_service.h"
#include "audio/sound_names.h"
#include "engine/log.h"
#include "hud/settings/settings_popup.h"
#include "services/consent/cmp.h"
#include "services/consent/popup_privacy_police_gdpr_scene.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::Popups::SettingsPopup {

SettingsPopupController::SettingsPopupController(SettingsPopup& settingsPopup,
                                                 std::shared_ptr<KxAudioService::IAudioService> audioService)
    : settingsPopup(settingsPopup), audioService(std::move(audioService)) {
  closing = settingsPopup.OnClosePopup.Add([this] { ClosePopup(); });
  // The parameter of the same name has been moved from, so the member must be named through this.
  if (this->audioService) this->audioService->PlayAudio(Audio::SoundNames::SFX_POPUP_OPEN, false, false);
}

void SettingsPopupController::OpenGDPR() {
  // An available consent form takes precedence; the game's own consent scene is loaded over the
  // popup only without one.
  if (KorvixGames::CMP::CMP::IsCMPAvailable()) {
    KorvixGames::CMP::CMP::TryToForceShowForm();
    return;
  }
  const auto& loader = settingsPopup.GetServices().sceneLoader;
  if (!loader) {
    engine::Log::Error("SettingsPopup: no ISceneLoader; the consent popup cannot open");
    return;
  }
  // A second tap while it opens is ignored by the loader.
  loader->LoadScene(KorvixGames::PopupPrivacyPoliceGDPRScene::kName, engine::LoadMode::Additive);
}

// Reached through OnClosePopup, which the popup invokes at most once.
void SettingsPopupController::ClosePopup() {
  const auto& loader = settingsPopup.GetServices().sceneLoader;
  if (!loader) {
    engine::Log::Error("SettingsPopup: no ISceneLoader; the popup cannot close");
    return;
  }
  loader->UnloadScene(settingsPopup.SceneName());
}

}  // namespace Plumvale2::Popups::SettingsPopup
