/*
 * Shows the offline profit and the time away, and turns button presses, the back key and the
 * animation's event into one orderly close. Awake builds the controller, which fills in the texts,
 * picks the mode and sets the three callbacks; Start then connects the buttons and the back key. A
 * press first takes both buttons out of play and then reports to the controller. The flag closed
 * is shared by every way out, so that the close runs once.
 */
#include "hud/welcome_back/welcome_back_popup.h"

#include <utility>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "foundation/currency_abbreviator.h"
#include "foundation/i_analytics.h"
#include "hud/welcome_back/welcome_back_popup_controller.h"
#include "startup/i_back_key_service.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::Popups::WelcomeBackPopup {

namespace {
constexpr const char* kCurrentScreenProperty = "current_screen";
// The doubled amount while no video is ready.
constexpr engine::Color kUnavailableColor{0.5f, 0.5f, 0.5f, 1};
}  // namespace

// The scene's pointers go into handles, and each use asks the handle again and skips a widget that
// is null.
WelcomeBackPopup::WelcomeBackPopup(const Wiring& wiring, WelcomeBackServices services)
    : PopupAnimator(wiring.PopupAnimator),
      TotalProfit(wiring.TotalProfit),
      TotalProfitDoubled(wiring.TotalProfitDoubled),
      TextOfflineTime(wiring.TextOfflineTime),
      ShowAdsButton(wiring.ShowAdsButton),
      OkButton(wiring.OkButton),
      services(std::move(services)) {}

// Defined here because the header only declares the controller, and destroying the unique_ptr
// needs its full type.
WelcomeBackPopup::~WelcomeBackPopup() = default;

void WelcomeBackPopup::Awake() {
  // The colour must be read before the controller is made: its constructor turns the video mode
  // off, which paints this text grey.
  if (auto* t = TotalProfitDoubled.Get()) doubledColor = t->GetColor();
  if (!services.economy) {
    engine::Log::Error("WelcomeBackPopup: no IGameEconomyController was given; the popup closes.");
    // Closing here sets closed, so Start returns early and connects neither buttons nor back key.
    ClosePopup();
    return;
  }
  // The constructor already calls back into this view, while Controller() still returns null.
  welcomeBackPopupController = std::make_unique<WelcomeBackPopupController>(*this);
}

void WelcomeBackPopup::Start() {
  if (closed) return;
  if (auto* b = ShowAdsButton.Get()) adsClick = b->onClick.Add(this, &WelcomeBackPopup::ShowAdsButtonCallback);
  if (auto* b = OkButton.Get()) okClick = b->onClick.Add(this, &WelcomeBackPopup::OnClickOkButton);
  SetScreenAnalytics(kScreen);
  if (services.backKey) {
    backKeyAction = BackKeyAction::Bind(this, &WelcomeBackPopup::ClosePopup);
    // The same action object is kept for unregistering, which happens in ClosePopup or, failing
    // that, in OnDestroy.
    services.backKey->RegisterEvent(backKeyAction, backKeyDelay);
    backKeyRegistered = true;
  }
}

void WelcomeBackPopup::OnDestroy() {
  // These callbacks point into the controller this view owns, so they are dropped before it goes.
  OnClickOk = nullptr;
  OnShowAds = nullptr;
  OnClose = nullptr;
  adsClick.Reset();
  okClick.Reset();
  // Unloaded by someone else: the back key must not call a popup that is gone.
  if (backKeyRegistered && services.backKey) services.backKey->UnregisterEvent(backKeyAction);
  backKeyRegistered = false;
}

void WelcomeBackPopup::OnAnimationEvent(const engine::AnimationEvent& event) {
  if (event.name == kClosePopupEvent) ClosePopup();
}

void WelcomeBackPopup::ClosePopup() {
  if (closed) return;
  // Set before anything else, so a closing event that follows the back key finds the work done and
  // does not unload twice.
  closed = true;
  if (backKeyRegistered && services.backKey) services.backKey->UnregisterEvent(backKeyAction);
  backKeyRegistered = false;
  SetScreenAnalytics(kMainScreen);
  // The controller supplies OnClose. Without a controller, as when the economy is missing, the
  // view unloads its scene itself.
  if (OnClose) {
    OnClose();
  } else if (services.sceneLoader) {
    services.sceneLoader->UnloadScene(kSceneName);
  } else {
    engine::SceneManager::UnloadScene(kSceneName);
  }
}

void WelcomeBackPopup::PopupAnimationOut() {
  // A video may be answered after the back key closed the popup; no animation is started then.
  if (closed) return;
  if (auto* animator = PopupAnimator.Get()) {
    animator->SetTrigger(kOutTrigger);
  } else {
    // Nothing would ever end the exit animation.
    ClosePopup();
  }
}

void WelcomeBackPopup::SetGroupActive(engine::Button* button, bool active) {
  if (button == nullptr) return;
  // A button without a parent is switched on its own, so the mode still changes.
  engine::GameObject* group = button->gameObject()->Parent();
  (group != nullptr ? group : button->gameObject())->SetActive(active);
}

void WelcomeBackPopup::TurnAdsModeOn() {
  SetGroupActive(ShowAdsButton.Get(), true);
  SetGroupActive(OkButton.Get(), false);
  if (auto* t = TotalProfitDoubled.Get()) t->SetColor(doubledColor);
}

void WelcomeBackPopup::TurnAdsModeOff() {
  SetGroupActive(ShowAdsButton.Get(), false);
  SetGroupActive(OkButton.Get(), true);
  if (auto* t = TotalProfitDoubled.Get()) t->SetColor(kUnavailableColor);
}

void WelcomeBackPopup::UpdateProfitTexts(double totalProfit) {
  if (auto* t = TotalProfit.Get()) t->SetText(Plumvale2::Utils::CurrencyAbbreviator::Abbreviate(totalProfit));
  // With the multiplier at 2, a profit of 1500 is shown as 3000. This only sets the text; the
  // payment is made by the economy.
  if (auto* t = TotalProfitDoubled.Get())
    t->SetText(Plumvale2::Utils::CurrencyAbbreviator::Abbreviate(AdsMultiplier * totalProfit));
}

void WelcomeBackPopup::UpdateTimerText(const std::string& text) {
  if (auto* t = TextOfflineTime.Get()) t->SetText(text);
}

void WelcomeBackPopup::SetScreenAnalytics(const std::string& screen) {
  if (!services.analytics) return;
  services.analytics->SetUserProperty(kCurrentScreenProperty, screen);
  services.analytics->SetScreen(screen);
}

void WelcomeBackPopup::TakeChoicesOutOfPlay() {
  // Nothing sets this back to true, so a popup allows one choice in its lifetime. The ad poll
  // reads it too and stops.
  choicesInPlay = false;
  if (auto* b = ShowAdsButton.Get()) b->SetInteractable(false);
  if (auto* b = OkButton.Get()) b->SetInteractable(false);
}

void WelcomeBackPopup::OnClickOkButton() {
  if (!ChoicesInPlay()) return;
  TakeChoicesOutOfPlay();
  PopupAnimationOut();
  if (OnClickOk) OnClickOk();
}

// The exit animation is not started here: the popup waits for the video's answer, and the
// controller's callback starts it.
void WelcomeBackPopup::ShowAdsButtonCallback() {
  if (!ChoicesInPlay()) return;
  TakeChoicesOutOfPlay();
  if (OnShowAds) OnShowAds();
}

}  // namespace Plumvale2::Popups::WelcomeBackPopup
