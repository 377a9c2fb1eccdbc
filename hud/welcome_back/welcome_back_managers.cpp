/*
 * Shows what the overseers earned while the player was away and lets the player take it as it is
 * or double it with a video. Start connects the buttons and fills the rows and amounts, while a
 * routine begun in OnEnable keeps the video button in step with the ads service. Either choice
 * disables both buttons and plays the closing animation, whose event unloads the scene. The
 * video's answer can arrive after that, so it is settled through a shared claim and not through
 * the popup.
 */
#include "hud/welcome_back/welcome_back_managers.h"

#include <utility>

#include "ads/i_ads_service.h"
#include "economy/i_automatic_collector.h"
#include "economy/i_game_economy_controller.h"
#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "foundation/currency_abbreviator.h"
#include "hud/welcome_back/resource_fruit_ui.h"
#include "startup/i_back_key_service.h"
#include "startup/i_scene_loader.h"

namespace Popups::WelcomeBackManagers {

WelcomeBackManagers::WelcomeBackManagers(Wiring wiring, Plumvale2::Popups::WelcomeBackServices services)
    : fruitRowTemplate(std::move(wiring.fruitRowTemplate)),
      fruitsContent(wiring.fruitsContent),
      collectedOfflineMoneyText(wiring.collectedOfflineMoneyText),
      doubledMoneyText(wiring.doubledMoneyText),
      videoAdButton(wiring.videoAdButton),
      okButton(wiring.okButton),
      popupAnimator(wiring.popupAnimator),
      services(std::move(services)) {}

// Closing here sets closed, which makes OnEnable and Start return early; that is why the later
// code uses the collector without checking it.
void WelcomeBackManagers::Awake() {
  if (!services.economy || !services.automaticCollector) {
    engine::Log::Error("WelcomeBackManagers: no economy or automatic collector was given; the popup closes.");
    ClosePopup();
  }
}

void WelcomeBackManagers::OnEnable() {
  if (closed) return;
  RegisterBackKey();
  // Off until the routine has asked the ads service, so a click cannot ask for a video before one
  // is known to be ready.
  if (auto* b = videoAdButton.Get()) b->SetInteractable(false);
  if (!services.ads) {
    engine::Log::Warning("WelcomeBackManagers: no ads service; the video button stays off.");
    return;
  }
  engine::Handle<WelcomeBackManagers> view(this);
  // The routine is given a handle and its own share of the ads service instead of this, since the
  // popup may be destroyed while it waits.
  Routines().Start([view, ads = services.ads](std::stop_token token) {
    return SetVideoAdButtonIteractibility(view, ads, std::move(token));
  });
}

// Connected and filled once: enabling the popup again must not add a second listener or a
// second set of rows.
void WelcomeBackManagers::Start() {
  if (closed) return;
  if (auto* b = videoAdButton.Get()) videoClick = b->onClick.Add(this, &WelcomeBackManagers::VideoAdButtonListener);
  if (auto* b = okButton.Get()) okClick = b->onClick.Add(this, &WelcomeBackManagers::OkButtonListener);
  InstantiateFruits();
  UpdateTexts();
}

void WelcomeBackManagers::OnDisable() { UnregisterBackKey(); }

void WelcomeBackManagers::OnDestroy() {
  videoClick.Reset();
  okClick.Reset();
  UnregisterBackKey();
}

void WelcomeBackManagers::RegisterBackKey() {
  // The flag keeps one registration at a time, however often the popup is enabled.
  if (backKeyRegistered || !services.backKey) return;
  backKeyAction = Plumvale2::BackKeyAction::Bind(this, &WelcomeBackManagers::ClosePopup);
  services.backKey->RegisterEvent(backKeyAction, backKeyDelay);
  backKeyRegistered = true;
}

// Called on disable, on destroy and on closing; the flag lets only the first of these calls
// through.
void WelcomeBackManagers::UnregisterBackKey() {
  if (!backKeyRegistered) return;
  backKeyRegistered = false;
  if (services.backKey) services.backKey->UnregisterEvent(backKeyAction);
}

engine::Task<void> WelcomeBackManagers::SetVideoAdButtonIteractibility(engine::Handle<WelcomeBackManagers> view,
                                                                       std::shared_ptr<Plumvale2::Ads::IAdsService> ads,
                                                                       std::stop_token token) {
  while (true) {
    // Looked up anew each round because the popup may have gone during the delay. Ending once a
    // choice is made also keeps the poll from switching the video button back on.
    WelcomeBackManagers* popup = view.Get();
    if (popup == nullptr || !popup->ChoicesInPlay()) co_return;
    if (auto* b = popup->videoAdButton.Get()) b->SetInteractable(ads->HasRewardedVideo());
    co_await engine::Delay(kVideoPollSeconds, engine::TimeKind::Scaled, token);
  }
}

void WelcomeBackManagers::InstantiateFruits() {
  auto* content = fruitsContent.Get();
  if (content == nullptr || !fruitRowTemplate) return;
  for (const auto& [fruitId, count] : services.automaticCollector->OfflineCollectedFruits()) {
    // A fruit with nothing collected gets no row.
    if (count <= 0) continue;
    ResourceFruitUI* row = fruitRowTemplate(content);
    if (row == nullptr) continue;
    row->gameObject()->SetName("FruitRow_" + fruitId);
    row->Setup(fruitId, count);
    fruitRows.push_back(row);
  }
}

void WelcomeBackManagers::UpdateTexts() {
  const double money = services.automaticCollector->OfflineCollectedMoney();
  if (auto* t = collectedOfflineMoneyText.Get()) t->SetText(Plumvale2::Utils::CurrencyAbbreviator::Abbreviate(money));
  // Only the displayed figure: 1500 collected is offered as 3000. The gains themselves are doubled
  // in VideoAdCallback.
  if (auto* t = doubledMoneyText.Get()) t->SetText(Plumvale2::Utils::CurrencyAbbreviator::Abbreviate(money + money));
}

void WelcomeBackManagers::TakeChoicesOutOfPlay() {
  choicesInPlay = false;
  if (auto* b = videoAdButton.Get()) b->SetInteractable(false);
  if (auto* b = okButton.Get()) b->SetInteractable(false);
}

// With an animator the scene stays until the animation sends its closing event to
// OnAnimationEvent; without one no event would come, so the popup closes at once.
void WelcomeBackManagers::PopupAnimationOut() {
  if (closed) return;
  if (auto* animator = popupAnimator.Get()) {
    animator->SetTrigger(popupOutAnimation);
  } else {
    ClosePopup();
  }
}

void WelcomeBackManagers::VideoAdButtonListener() {
  if (!ChoicesInPlay()) return;
  // Both buttons go off before anything else, so a second click, or OK after the video, finds no
  // choice left.
  TakeChoicesOutOfPlay();
  PopupAnimationOut();
  if (!services.ads) {
    VideoAdCallback(false, claim, services.economy);
    return;
  }
  // Captures the claim and the economy, not this: the closing animation is already running and the
  // popup may be gone when the answer comes.
  services.ads->ShowRewardedVideo(adPlacement, [claim = claim, economy = services.economy](bool watched) {
    VideoAdCallback(watched, claim, economy);
  });
}

void WelcomeBackManagers::OkButtonListener() {
  if (!ChoicesInPlay()) return;
  TakeChoicesOutOfPlay();
  PopupAnimationOut();
}

void WelcomeBackManagers::VideoAdCallback(bool watched, const std::shared_ptr<Claim>& claim,
                                          const std::shared_ptr<GameEconomy::IGameEconomyController>& economy) {
  // The first answer settles the claim, whichever it is: false followed by true leaves the gains
  // undoubled, and true twice doubles them once.
  if (claim->answered) {
    engine::Log::Warning("WelcomeBackManagers: the rewarded video answered again; it was already settled.");
    return;
  }
  claim->answered = true;
  if (!watched) {
    engine::Log::Info("WelcomeBackManagers: the rewarded video was not watched; the overseers' gains are not doubled.");
    return;
  }
  economy->DoubleManagerOfflineGains();
}

void WelcomeBackManagers::OnAnimationEvent(const engine::AnimationEvent& event) {
  if (event.name == kClosePopupEvent) ClosePopup();
}

// The back key, the closing event and a failed Awake can each lead here; closed is set before
// unloading, so the scene is unloaded once.
void WelcomeBackManagers::ClosePopup() {
  if (closed) return;
  closed = true;
  UnregisterBackKey();
  if (services.sceneLoader) {
    services.sceneLoader->UnloadScene(sceneName);
  } else {
    engine::Log::Error("WelcomeBackManagers: no ISceneLoader was given; the scene is unloaded directly.");
    engine::SceneManager::UnloadScene(sceneName);
  }
}

}  // namespace Popups::WelcomeBackManagers
