/*
 * Passes clicks, opening and focus changes on the power-rain panel to PowerRainUIController and
 * draws what that controller decides. Start wires the two together. A make-rain click then locks
 * the button, raises an event the controller handles, and starts a timed unlock that asks the
 * controller for the button's state again. Widgets are held by handles and looked up at each use,
 * so a missing one is skipped.
 */
#include "features/ui/power_rain_ui.h"

#include <string>

#include "ads/i_ads_service.h"
#include "economy/i_game_economy_controller.h"
#include "engine/awaitables.h"
#include "engine/task.h"
#include "features/ui/power_rain_animations.h"
#include "features/ui/power_rain_ui_controller.h"
#include "features/ui/service_lookup.h"
#include "foundation/events/ui_events.h"
#include "foundation/i_analytics.h"

namespace Plumvale2::PowerRain::UI {

namespace {
const engine::Color kStepLit{1.0f, 0.78f, 0.2f, 1};
const engine::Color kStepDark{0.32f, 0.26f, 0.38f, 1};

// After the lock, the make-rain button is what the rain's state makes it again.
engine::Task<void> UnlockAfterDelay(engine::Handle<PowerRainUI> view, std::stop_token token);
}  // namespace

PowerRainUI::PowerRainUI(References references)
    : content(references.content),
      makeRainButton(references.makeRainButton),
      watchAdButton(references.watchAdButton),
      closeButton(references.closeButton),
      AdsMultiplierBarAnimator(references.AdsMultiplierBarAnimator),
      RewardedGroupAnimator(references.RewardedGroupAnimator),
      multiplierText(references.multiplierText),
      maxLabel(references.maxLabel) {
  for (engine::Image* step : references.multiplierSteps) multiplierSteps.emplace_back(step);
}

// Defined here, where PowerRainUIController is a complete type, as unique_ptr needs that to delete
// it.
PowerRainUI::~PowerRainUI() = default;

void PowerRainUI::Start() {
  using FeaturesUI::LookupService;
  uiMediator = LookupService<UIService::IUIMediator>("PowerRainUI", "IUIMediator", "closing the panel");
  if (uiMediator)
    closeBottomToken = uiMediator->RegisterEventCallback<UIService::Events::CloseBottomUIEvent>(
        [this](const UIService::Events::CloseBottomUIEvent*) { Hide(); });
  if (engine::Button* b = closeButton.Get()) clicks.push_back(b->onClick.Add(this, &PowerRainUI::CloseClicked));
  auto economy = LookupService<::GameEconomy::IGameEconomyController>("PowerRainUI", "IGameEconomyController",
                                                                     "the power-rain panel");
  // Closing is already wired above, so a panel without an economy or a rain can still be hidden.
  // Going on would break Init, which dereferences the rain controller.
  if (!economy || !economy->PowerRainController()) return;
  powerRainUIController = std::make_unique<PowerRainUIController>(
      *this, std::move(economy), uiMediator,
      LookupService<Ads::IAdsService>("PowerRainUI", "IAdsService", "the power-rain video"),
      LookupService<KorvixGames::IAnalytics>("PowerRainUI", "IAnalytics", "the power-rain analytics"));
  powerRainUIController->Init();
  if (engine::Button* b = makeRainButton.Get()) clicks.push_back(b->onClick.Add(this, &PowerRainUI::MakeRainButtonClicked));
  if (engine::Button* b = watchAdButton.Get()) clicks.push_back(b->onClick.Add(this, &PowerRainUI::VideoAdButtonClicked));
}

void PowerRainUI::Update() {
  // An ad that loads, a rain that ends: the buttons follow while the panel is open.
  if (powerRainUIController && IsOpen()) powerRainUIController->RefreshButtons();
}

void PowerRainUI::OnDestroy() {
  // The callback captures this, so it has to leave the mediator before the view dies. Clicks go
  // next, so none reaches a controller being torn down.
  if (uiMediator) uiMediator->UnRegisterEventCallback<UIService::Events::CloseBottomUIEvent>(closeBottomToken);
  clicks.clear();
  if (powerRainUIController) powerRainUIController->Destroy();
  powerRainUIController.reset();
}

void PowerRainUI::OnApplicationFocus(bool hasFocus) {
  if (hasFocus && powerRainUIController) powerRainUIController->OnFocusRegained();
}

void PowerRainUI::ScreenOpened() {
  if (engine::GameObject* panel = content.Get()) panel->SetActive(true);
  Opened.Invoke();
  if (powerRainUIController) powerRainUIController->ScreenOpened();
}

void PowerRainUI::Hide() {
  if (engine::GameObject* panel = content.Get()) panel->SetActive(false);
}

bool PowerRainUI::IsOpen() const {
  const engine::GameObject* panel = content.Get();
  return panel && panel->ActiveSelf();
}

void PowerRainUI::CloseClicked() {
  if (uiMediator) {
    // The event comes back through the callback registered in Start, which hides the panel; a
    // direct Hide would leave out the other listeners.
    uiMediator->DispatchEvent<UIService::Events::CloseBottomUIEvent>();
  } else {
    Hide();
  }
}

void PowerRainUI::MakeRainButtonClicked() {
  if (makeRainLocked) return;
  // Locked before the event goes out: the controller calls SetMakeRainPressable while handling it,
  // and the lock is what keeps the button off then.
  makeRainLocked = true;
  SetMakeRainPressable(false);
  OnMakeRainButtonClicked.Invoke();
  engine::Handle<PowerRainUI> self(this);
  Routines().Start([self](std::stop_token token) { return UnlockAfterDelay(self, std::move(token)); });
}

void PowerRainUI::VideoAdButtonClicked() { OnVideoAdButtonClicked.Invoke(); }

namespace {
engine::Task<void> UnlockAfterDelay(engine::Handle<PowerRainUI> view, std::stop_token token) {
  // Both arguments are copies, since the coroutine outlives the lambda that starts it. The handle
  // is resolved after the wait because the view may be gone by then.
  co_await engine::Delay(PowerRainUI::clickDelay, engine::TimeKind::Scaled, token);
  if (PowerRainUI* panel = view.Get()) panel->UnlockMakeRain();
}
}  // namespace

void PowerRainUI::UnlockMakeRain() {
  makeRainLocked = false;
  if (powerRainUIController) {
    powerRainUIController->RefreshButtons();
  } else {
    SetMakeRainPressable(true);
  }
}

void PowerRainUI::SetMakeRainPressable(bool pressable) {
  // The lock wins over the controller: a true from RefreshButtons leaves the button off until
  // UnlockMakeRain clears makeRainLocked.
  if (engine::Button* b = makeRainButton.Get()) b->SetInteractable(pressable && !makeRainLocked);
}

void PowerRainUI::SetVideoPressable(bool pressable) {
  if (engine::Button* b = watchAdButton.Get()) b->SetInteractable(pressable);
}

void PowerRainUI::ShowMultiplier(int multiplier) {
  const std::string label = std::to_string(multiplier) + "x";
  if (engine::Animator* bar = AdsMultiplierBarAnimator.Get()) bar->SetTrigger(label);
  if (engine::Text* text = multiplierText.Get()) text->SetText(label);
  int stepValue = 2;
  for (const auto& step : multiplierSteps) {
    // The steps stand for 2, 4, 8 and 16, so at multiplier 8 the first three are lit and the
    // fourth is dark. The value doubles even for a missing image, which keeps the later ones in
    // place.
    if (engine::Image* image = step.Get()) image->SetColor(stepValue <= multiplier ? kStepLit : kStepDark);
    stepValue *= 2;
  }
}

void PowerRainUI::SetRewardedGroupTrigger(const char* trigger) {
  if (engine::Animator* group = RewardedGroupAnimator.Get()) group->SetTrigger(trigger);
  // Made a string so that the text is compared; two const char pointers would compare addresses.
  if (engine::GameObject* label = maxLabel.Get()) label->SetActive(std::string(trigger) == PowerRainAnimations::PowerRainRewardedMAX);
}

}  // namespace Plumvale2::PowerRain::UI
