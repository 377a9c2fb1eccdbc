/*
 * Runs the settings popup from waking to closing. Waking connects the buttons; each enabling
 * registers the back key, reloads the languages and shows the stored switch states. A press
 * changes the setting in its service first and then the button's look, so the services and
 * preferences hold the truth and the popup keeps no copy of the switches. Closing goes out through
 * OnClosePopup, which the controller answers by unloading the scene.
 */
#include "hud/settings/settings_popup.h"

#include <algorithm>
#include <utility>

#include "audio/i_audio_ambience.h"
#include "audio/i_audio_service.h"
#include "audio/sound_names.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/scene.h"
#include "hud/settings/settings_popup_controller.h"
#include "localization/i_localization.h"
#include "services/notifications/game_local_notification_service.h"
#include "shop/i_shop_service.h"
#include "startup/back_key_action.h"
#include "startup/i_back_key_service.h"

namespace Plumvale2::Popups::SettingsPopup {

namespace {
constexpr const char* kTag = "SettingsPopup: ";
}

SettingsPopup::SettingsPopup(const Buttons& buttons, Services services)
    : GDPRButton(buttons.GDPRButton),
      previousLanguageButton(buttons.previousLanguageButton),
      nextLanguageButton(buttons.nextLanguageButton),
      restorePurchaseButton(buttons.restorePurchaseButton),
      bgmEnableButton(buttons.bgmEnableButton),
      sfxEnableButton(buttons.sfxEnableButton),
      notificationEnableButton(buttons.notificationEnableButton),
      services(std::move(services)) {}

// Defined here because the header only declares SettingsPopupController, and unique_ptr needs the
// full type to delete it.
SettingsPopup::~SettingsPopup() = default;

// Moves the index only; ChangeLanguage applies it. With three languages, -1 becomes 2 and 3
// becomes 0. With an empty list the result is -1 or 0, and ChangeLanguage refuses both.
void SettingsPopup::SetCurrentLanguage(int index) {
  const int count = static_cast<int>(languagesListIndex.size());
  if (index < 0) index = count - 1;
  if (index >= count) index = 0;
  currentLanguageIndex = index;
}

void SettingsPopup::Awake() {
  // Kept for the controller, which unloads the scene by this name.
  sceneName = gameObject()->GetScene()->Name();
  // Connected once: connecting at every enabling would run each press twice after a re-enable.
  const auto connect = [this](const engine::Handle<engine::Button>& button, void (SettingsPopup::*handler)()) {
    // A button that is not there is skipped. The handler holds this, so its subscription is kept
    // in clicks and dropped in OnDestroy.
    if (auto* b = button.Get()) clicks.push_back(b->onClick.Add([this, handler] { (this->*handler)(); }));
  };
  connect(previousLanguageButton, &SettingsPopup::OnPreviousLanguageSelected);
  connect(nextLanguageButton, &SettingsPopup::OnNextLanguageSelected);
  connect(GDPRButton, &SettingsPopup::OnGDPRButtonClicked);
  connect(restorePurchaseButton, &SettingsPopup::OnRestorePurchasesButtonClicked);
  connect(bgmEnableButton, &SettingsPopup::ToggleBGM);
  connect(sfxEnableButton, &SettingsPopup::ToggleSFX);
  connect(notificationEnableButton, &SettingsPopup::ToggleNotification);
}

void SettingsPopup::OnEnable() {
  RegisterBackKey();
  // The controller plays the opening sound in its constructor, so only later enablings play it
  // here; otherwise the first opening would sound twice.
  if (!settingsPopupController) {
    settingsPopupController = std::make_unique<SettingsPopupController>(*this, services.audioService);
  } else if (services.audioService) {
    services.audioService->PlayAudio(Audio::SoundNames::SFX_POPUP_OPEN, false, false);
  }
  languagesListIndex.clear();
  currentLanguageIndex = 0;
  if (services.localization) {
    languagesListIndex = services.localization->Languages();
    const auto it = std::find(languagesListIndex.begin(), languagesListIndex.end(), services.localization->CurrentLanguage());
    currentLanguageIndex = static_cast<int>(it - languagesListIndex.begin());
    // A current language that is not offered counts as the last one, so "next" leads to the first.
    // An empty list gives -1.
    if (it == languagesListIndex.end()) currentLanguageIndex = static_cast<int>(languagesListIndex.size()) - 1;
  } else {
    engine::Log::Error(std::string(kTag) + "no ILocalization; the language cannot be changed");
  }
  ShowSwitches();
  // Asks the next Update to show the states once more, after the animators have reset their
  // parameters.
  showSwitchesAgain = true;
}

void SettingsPopup::Update() {
  if (!showSwitchesAgain) return;
  showSwitchesAgain = false;
  ShowSwitches();
}

void SettingsPopup::OnDisable() { UnregisterBackKey(); }

void SettingsPopup::OnDestroy() {
  // Does nothing if OnDisable or ClosePopup has already unregistered the key.
  UnregisterBackKey();
  clicks.clear();
  // The controller's handler is removed before the controller it calls into is destroyed.
  OnClosePopup.Clear();
  settingsPopupController.reset();
}

void SettingsPopup::ShowSwitches() {
  if (services.audioService) {
    SetBGMButtonState(services.audioService->BGMEnabled());
    SetSFXButtonState(services.audioService->SFXEnabled());
  }
  // With nothing stored the default of 1 shows notifications as on.
  SetNotificationButtonState(engine::PlayerPrefs::GetInt(LocalNotificationEnableKey, 1) != 0);
}

void SettingsPopup::RegisterBackKey() {
  // A popup that has begun to close does not take the back key again, even if it is re-enabled
  // before its scene is gone.
  if (backKeyRegistered || closing || !services.backKeyService) return;
  services.backKeyService->RegisterEvent(BackKeyAction::Bind(this, &SettingsPopup::ClosePopup), backKeyDelay);
  backKeyRegistered = true;
}

// The flag is set only after a registration, so the service cannot be null past this check. The
// binding must name the same object and method as in RegisterBackKey.
void SettingsPopup::UnregisterBackKey() {
  if (!backKeyRegistered) return;
  backKeyRegistered = false;
  services.backKeyService->UnregisterEvent(BackKeyAction::Bind(this, &SettingsPopup::ClosePopup));
}

void SettingsPopup::ClosePopup() {
  if (closing) return;
  // Set before the event is invoked and never cleared, so a back key press followed by the
  // animation's event still unloads the scene once.
  closing = true;
  UnregisterBackKey();
  OnClosePopup.Invoke();
}

void SettingsPopup::OnAnimationEvent(const engine::AnimationEvent& event) {
  if (event.name == kClosePopupEvent) ClosePopup();
}

// Callers must have checked that there is an audio service.
void SettingsPopup::PlayClick() {
  services.audioService->PlayAudio(Audio::SoundNames::SFX_CLICK_GENERIC_, true, false);
}

// Both services are required before anything changes, so the stored switch and the running
// ambience cannot part ways. The new state is the opposite of what the service reports, not of
// what the button shows.
void SettingsPopup::ToggleBGM() {
  if (!services.audioService || !services.audioAmbience) {
    engine::Log::Error(std::string(kTag) + "no audio service or ambience; music cannot be switched");
    return;
  }
  const bool enabled = !services.audioService->BGMEnabled();
  services.audioService->SetBGMEnabled(enabled);
  SetBGMButtonState(enabled);
  PlayClick();
  if (enabled) {
    services.audioAmbience->ResumeAmbienceBGM();
  } else {
    services.audioAmbience->StopAmbienceBGM();
  }
}

// Same order as ToggleBGM, on the effects and their part of the ambience.
void SettingsPopup::ToggleSFX() {
  if (!services.audioService || !services.audioAmbience) {
    engine::Log::Error(std::string(kTag) + "no audio service or ambience; effects cannot be switched");
    return;
  }
  const bool enabled = !services.audioService->SFXEnabled();
  services.audioService->SetSFXEnabled(enabled);
  SetSFXButtonState(enabled);
  PlayClick();
  if (enabled) {
    services.audioAmbience->ResumeAmbienceSFX();
  } else {
    services.audioAmbience->StopAmbienceSFX();
  }
}

void SettingsPopup::ToggleNotification() {
  // The comparison already yields the new state: a stored 0 turns notifications on, while 1 or no
  // entry turns them off.
  const bool enabled = engine::PlayerPrefs::GetInt(LocalNotificationEnableKey, 1) == 0;
  // Stores the switch; off also takes back what is pending.
  LocalNotification::GameLocalNotificationService::SetNotificationsEnabled(enabled);
  // Sound is optional here; the switch works without an audio service.
  if (services.audioService) PlayClick();
  SetNotificationButtonState(enabled);
}

void SettingsPopup::OnPreviousLanguageSelected() {
  SetCurrentLanguage(currentLanguageIndex - 1);
  ChangeLanguage(currentLanguageIndex);
}

void SettingsPopup::OnNextLanguageSelected() {
  SetCurrentLanguage(currentLanguageIndex + 1);
  ChangeLanguage(currentLanguageIndex);
}

void SettingsPopup::ChangeLanguage(int index) {
  // Also catches the -1 or 0 that stepping through an empty list leaves behind.
  if (!services.localization || index < 0 || index >= static_cast<int>(languagesListIndex.size())) return;
  services.localization->SetCurrentLanguage(languagesListIndex[static_cast<std::size_t>(index)]);
}

void SettingsPopup::OnGDPRButtonClicked() {
  // The controller exists only from the first enabling until OnDestroy.
  if (settingsPopupController) settingsPopupController->OpenGDPR();
}

void SettingsPopup::OnRestorePurchasesButtonClicked() {
  if (restoreStarted) return;
  if (!services.shopService) {
    engine::Log::Error(std::string(kTag) + "no IShopService; purchases cannot be restored");
    return;
  }
  // Set only once a shop service is found, so a press without one can be repeated. Re-enabling the
  // popup does not clear it.
  restoreStarted = true;
  if (auto* button = restorePurchaseButton.Get()) button->SetInteractable(false);
  services.shopService->RestorePurchases();
}

// A missing button, such as the optional notification one, or a button without an animator is
// passed over.
void SettingsPopup::SetButtonState(engine::Button* button, bool state) {
  if (button == nullptr) return;
  if (auto* animator = button->GetComponent<engine::Animator>()) animator->SetBool(Enable, state);
}

}  // namespace Plumvale2::Popups::SettingsPopup
