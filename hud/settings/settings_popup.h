#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation_event_receiver.h"
#include "engine/button.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/owned_event.h"
#include "engine/subscription.h"

namespace KxAudioService {
class IAudioService;
}
namespace Plumvale2 {
class IBackKeyService;
}
namespace Plumvale2::Audio {
class IAudioAmbience;
}
namespace Plumvale2::IAP {
class IShopService;
}
namespace Plumvale2::Localization {
class ILocalization;
}
namespace Plumvale2::SceneManagement {
class ISceneLoader;
}

namespace Plumvale2::Popups::SettingsPopup {

class SettingsPopupController;

// View of the settings popup "SettingsPopup": music and effects switches (with the ambience),
// the notification switch, language stepping, the privacy consent and restoring purchases.
// Its buttons are connected once, when it wakes, so a popup turned off and on again acts once
// per press; what the switches show is read afresh at each enabling. Closing (back key, or the
// "ClosePopup" event at the end of its "Out" animation) unloads its own scene once.
class SettingsPopup final : public engine::Component, public engine::IAnimationEventReceiver {
 public:
  // The switch buttons' animator parameter.
  static constexpr const char* Enable = "Enable";
  static constexpr const char* LocalNotificationEnableKey = "LocalNotificationEnable";
  static constexpr const char* kClosePopupEvent = "ClosePopup";

  struct Buttons {
    engine::Button* GDPRButton = nullptr;
    engine::Button* previousLanguageButton = nullptr;
    engine::Button* nextLanguageButton = nullptr;
    engine::Button* restorePurchaseButton = nullptr;
    engine::Button* bgmEnableButton = nullptr;
    engine::Button* sfxEnableButton = nullptr;
    // Optional: the popup works without it.
    engine::Button* notificationEnableButton = nullptr;
  };

  // What the popup uses; start-up owns them. A missing one is logged when it is needed.
  struct Services {
    std::shared_ptr<KxAudioService::IAudioService> audioService;
    std::shared_ptr<Audio::IAudioAmbience> audioAmbience;
    std::shared_ptr<Localization::ILocalization> localization;
    std::shared_ptr<IAP::IShopService> shopService;
    std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
    std::shared_ptr<IBackKeyService> backKeyService;
  };

  SettingsPopup(const Buttons& buttons, Services services);
  ~SettingsPopup() override;
  SettingsPopup(const SettingsPopup&) = delete;
  SettingsPopup& operator=(const SettingsPopup&) = delete;

  engine::OwnedEvent<SettingsPopup> OnClosePopup;
  float backKeyDelay = 0.5f;
  // The offered language codes, taken from the localization service at each enabling.
  std::vector<std::string> languagesListIndex;
  int currentLanguageIndex = 0;

  int currentLanguage() const { return currentLanguageIndex; }
  // Below 0 becomes the last index, at or past the end the first.
  void SetCurrentLanguage(int index);

  // Only the first call counts.
  void ClosePopup();
  void ToggleBGM();
  void ToggleSFX();
  void ToggleNotification();
  void OnPreviousLanguageSelected();
  void OnNextLanguageSelected();
  void OnGDPRButtonClicked();
  // One restore per opening: the button goes off once it has started one.
  void OnRestorePurchasesButtonClicked();
  void ChangeLanguage(int index);

  void SetButtonState(engine::Button* button, bool state);
  void SetBGMButtonState(bool state) { SetButtonState(bgmEnableButton.Get(), state); }
  void SetSFXButtonState(bool state) { SetButtonState(sfxEnableButton.Get(), state); }
  void SetNotificationButtonState(bool state) { SetButtonState(notificationEnableButton.Get(), state); }

  void OnAnimationEvent(const engine::AnimationEvent& event) override;

  const Services& GetServices() const { return services; }
  // The scene this popup closes by name.
  const std::string& SceneName() const { return sceneName; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ShowSwitches();
  void PlayClick();
  void RegisterBackKey();
  void UnregisterBackKey();

  engine::Handle<engine::Button> GDPRButton, previousLanguageButton, nextLanguageButton, restorePurchaseButton,
      bgmEnableButton, sfxEnableButton, notificationEnableButton;
  Services services;
  std::unique_ptr<SettingsPopupController> settingsPopupController;
  std::vector<engine::Subscription> clicks;
  std::string sceneName;
  bool backKeyRegistered = false;
  // The buttons' animators reset their parameters when they are enabled, after this component.
  bool showSwitchesAgain = false;
  bool restoreStarted = false;
  bool closing = false;
};

}  // namespace Plumvale2::Popups::SettingsPopup
