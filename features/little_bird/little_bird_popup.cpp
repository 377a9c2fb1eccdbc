/*
 * Runs the popup's buttons, texts and animations, and passes the player's choice to
 * LittleBirdPopupController through events. Awake builds the controller and Start connects the
 * inputs. A choice locks both buttons and raises its event; the controller answers by starting the
 * exit animation, whose closing event leads to ClosePopup. The flags closed and choicesInPlay keep
 * late presses and repeated closing from acting again.
 */
#include "features/little_bird/little_bird_popup.h"

#include <string>
#include <utility>

#include "ads/i_ads_service.h"
#include "ads/ui/rewarded_ad_responsive_button.h"
#include "audio/i_audio_service.h"
#include "audio/sound_names.h"
#include "engine/animator.h"
#include "engine/button.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/text.h"
#include "features/little_bird/little_bird_popup_controller.h"
#include "foundation/i_analytics.h"
#include "startup/i_back_key_service.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::LittleBird {

namespace {
constexpr const char* kCurrentScreenProperty = "current_screen";
}

LittleBirdPopup::LittleBirdPopup(const Wiring& wiring, LittleBirdServices services,
                                 std::optional<Configs::LittleBirdConfig> config)
    : okButton(wiring.okButton),
      videoAdButton(wiring.videoAdButton),
      videoAdResponsive(wiring.videoAdResponsive),
      amountSCText(wiring.amountSCText),
      amountHCText(wiring.amountHCText),
      popupAnimator(wiring.popupAnimator),
      imageAnimator(wiring.imageAnimator),
      services(std::move(services)),
      config(std::move(config)) {}

// Defined here because the header only forward-declares the controller, and unique_ptr needs the
// complete type to delete it.
LittleBirdPopup::~LittleBirdPopup() = default;

void LittleBirdPopup::Awake() {
  // The controller calls the economy without a null check, so it must not be built when there is
  // none.
  if (!services.economy || !services.sceneLoader) {
    engine::Log::Error("AdBirdPopup: no IGameEconomyController or ISceneLoader was given; the popup closes.");
    ClosePopup();
    return;
  }
  littleBirdPopupController = std::make_unique<LittleBirdPopupController>(*this);
  if (!littleBirdPopupController->Init()) {
    // Dropped before closing, so that ClosePopup takes the branch that unloads the scene itself. A
    // controller whose Init failed has not subscribed to OnClose, and the scene would stay loaded.
    littleBirdPopupController.reset();
    ClosePopup();
  }
}

void LittleBirdPopup::Start() {
  // Awake may already have closed the popup; then nothing is connected and no enter sound plays.
  if (closed) return;
  if (auto* b = okButton.Get()) okClick = b->onClick.Add(this, &LittleBirdPopup::OkPressed);
  if (auto* b = videoAdButton.Get()) videoClick = b->onClick.Add(this, &LittleBirdPopup::VideoPressed);
  if (services.backKey) {
    // Kept in a member because unregistering needs this same action later; the flag tells
    // ClosePopup and OnDestroy whether there is one to remove.
    backKeyAction = BackKeyAction::Bind(this, &LittleBirdPopup::ClosePopup);
    services.backKey->RegisterEvent(backKeyAction, backKeyDelay);
    backKeyRegistered = true;
  }
  if (services.audio) services.audio->PlayAudio(Audio::SoundNames::SFX_LILBIRD_ENTER, true, false);
}

void LittleBirdPopup::OnDestroy() {
  okClick.Reset();
  videoClick.Reset();
  if (littleBirdPopupController) littleBirdPopupController->Destroy();
  // Unloaded by someone else: the back key must not call a popup that is gone.
  if (backKeyRegistered && services.backKey) services.backKey->UnregisterEvent(backKeyAction);
  backKeyRegistered = false;
}

void LittleBirdPopup::OnAnimationEvent(const engine::AnimationEvent& event) {
  if (event.name == kClosePopupEvent) ClosePopup();
}

void LittleBirdPopup::ClosePopup() {
  if (closed) return;
  // Set before the steps below, so a second ClosePopup reached from one of them returns at once.
  closed = true;
  TakeChoicesOutOfPlay();
  if (backKeyRegistered && services.backKey) services.backKey->UnregisterEvent(backKeyAction);
  backKeyRegistered = false;
  if (services.analytics) {
    services.analytics->SetUserProperty(kCurrentScreenProperty, kMainScreen);
    services.analytics->SetScreen(kMainScreen);
  }
  if (services.audio) services.audio->PlayAudio(Audio::SoundNames::SFX_LILBIRD_EXIT, true, false);
  if (littleBirdPopupController) {
    OnClose.Invoke();
  } else if (services.sceneLoader) {
    // With no controller, the arguments must be dropped here: left in the loader, they would keep
    // IsPopupOpenOrOpening true and later birds could not open the popup.
    services.sceneLoader->UnloadSceneArguments(kSceneName);
    services.sceneLoader->UnloadScene(kSceneName);
  } else {
    engine::SceneManager::UnloadScene(kSceneName);
  }
}

void LittleBirdPopup::PopupAnimationOut() {
  if (closed) return;
  if (auto* animator = popupAnimator.Get()) {
    animator->SetTrigger(kOutTrigger);
  } else {
    ClosePopup();  // nothing would ever end the exit animation
  }
}

void LittleBirdPopup::ShowReward(bool isHc) {
  auto* animator = imageAnimator.Get();
  if (animator == nullptr) return;
  // Clears both triggers first, so one still pending from an earlier call cannot play along with
  // the new one.
  animator->ResetTrigger(hcAnimation);
  animator->ResetTrigger(scAnimation);
  animator->SetTrigger(isHc ? hcAnimation : scAnimation);
}

void LittleBirdPopup::SetAmountSC(const std::string& text) {
  if (auto* t = amountSCText.Get()) t->SetText(text);
}

void LittleBirdPopup::SetAmountHC(const std::string& text) {
  if (auto* t = amountHCText.Get()) t->SetText(text);
}

void LittleBirdPopup::TakeChoicesOutOfPlay() {
  // OkPressed and VideoPressed test this flag, so a second press is refused even if a button's
  // handle is empty and it could not be disabled.
  choicesInPlay = false;
  if (auto* b = okButton.Get()) b->SetInteractable(false);
  // Held, or the next refresh would offer the video again while the popup goes out.
  if (auto* r = videoAdResponsive.Get()) r->SetHeld(true);
  if (auto* b = videoAdButton.Get()) b->SetInteractable(false);
}

void LittleBirdPopup::OkPressed() {
  if (!ChoicesInPlay()) return;
  TakeChoicesOutOfPlay();
  OnOkButtonClicked.Invoke();
}

void LittleBirdPopup::VideoPressed() {
  if (!ChoicesInPlay()) return;
  // Tested before the choices are locked: if no video is ready at the press, nothing changes and
  // OK can still be taken.
  if (!services.ads || !services.ads->HasRewardedVideo()) return;
  TakeChoicesOutOfPlay();
  OnVideoAdButtonClicked.Invoke();
}

}  // namespace Plumvale2::LittleBird
