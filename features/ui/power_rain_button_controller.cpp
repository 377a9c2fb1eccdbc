/*
 * Keeps the bottom bar's button in step with the economy's active branches and the rain's state.
 * Init subscribes to mediator and rain events, which lead to SetPowerRainButtonState; that method
 * reads everything again and takes nothing from the event. Charge progress alone goes straight to
 * the bar. Destroy has to drop the subscriptions while the object still exists, since the
 * callbacks hold a raw this.
 */
#include "features/ui/power_rain_button_controller.h"

#include "economy/i_game_economy_controller.h"
#include "engine/player_prefs.h"
#include "features/power_rain_controller.h"
#include "features/ui/make_rain_button_ui_event.h"
#include "features/ui/power_rain_animations.h"
#include "features/ui/power_rain_button.h"
#include "features/ui/service_lookup.h"
#include "foundation/events/ui_events.h"

namespace Plumvale2::PowerRain::UI {

PowerRainButtonController::PowerRainButtonController(
    PowerRainButton& powerRainButton, std::shared_ptr<UIService::IUIMediator> uiMediator,
    std::shared_ptr<::GameEconomy::IGameEconomyController> gameEconomyController)
    : powerRainButton(powerRainButton),
      uiMediator(std::move(uiMediator)),
      gameEconomyController(std::move(gameEconomyController)) {}

PowerRainButtonController::~PowerRainButtonController() { Destroy(); }

void PowerRainButtonController::Init() {
  if (initialised) return;
  initialised = true;
  if (uiMediator) {
    makeRainToken = uiMediator->RegisterEventCallback<MakeRainButtonUIEvent>(
        [this](const MakeRainButtonUIEvent*) { SetPowerRainButtonState(); });
    closeBottomToken = uiMediator->RegisterEventCallback<UIService::Events::CloseBottomUIEvent>(
        [this](const UIService::Events::CloseBottomUIEvent*) { SetPowerRainButtonState(); });
  }
  if (PowerRainController* rain = gameEconomyController->PowerRainController()) {
    // FillOf divides energy by needed, so 1 of 4 gives 0.25; the last argument makes the bar full
    // when needed is 0 and there is no ratio to take.
    cooldownUpdated = rain->CooldownTimerUpdated.Add(
        [this](float energy, float needed) { powerRainButton.SetFill(FeaturesUI::FillOf(energy, needed, 1)); });
    cooldownEnded = rain->CooldownTimerEnded.Add([this] { SetPowerRainButtonState(); });
    cooldownStarted = rain->CooldownTimerStarted.Add([this] { SetPowerRainButtonState(); });
  }
  SetPowerRainButtonState();
}

void PowerRainButtonController::Destroy() {
  // The destructor calls Destroy again after an explicit one, so the guard lets the tokens be
  // unregistered just once.
  if (!initialised) return;
  initialised = false;
  if (uiMediator) {
    uiMediator->UnRegisterEventCallback<MakeRainButtonUIEvent>(makeRainToken);
    uiMediator->UnRegisterEventCallback<UIService::Events::CloseBottomUIEvent>(closeBottomToken);
  }
  cooldownUpdated.Reset();
  cooldownEnded.Reset();
  cooldownStarted.Reset();
}

bool PowerRainButtonController::ShownStateIsStale() const {
  return initialised && powerRainButton.IsShown() != gameEconomyController->HasActiveBranch();
}

void PowerRainButtonController::SetPowerRainButtonState() {
  const bool shown = gameEconomyController->HasActiveBranch();
  // Set before the early return, so the button follows the branches even when there is no rain
  // controller.
  powerRainButton.SetShown(shown);
  PowerRainController* rain = gameEconomyController->PowerRainController();
  if (!shown || !rain) return;
  // An absent key reads as 0, so the first showing starts the charge here; later runs find 1 and
  // skip it.
  if (engine::PlayerPrefs::GetInt(POWER_RAIN_UNLOCK_KEY, 0) == 0) rain->StartCooldownTimer();
  engine::PlayerPrefs::SetInt(POWER_RAIN_UNLOCK_KEY, 1);
  switch (rain->GetPowerRainState()) {
    case PowerRainState::Cooldown:
      powerRainButton.SetTrigger(PowerRainAnimations::PowerRainButtonReady);
      powerRainButton.SetPressable(false);
      break;
    case PowerRainState::Ready:
      powerRainButton.SetTrigger(PowerRainAnimations::PowerRainButtonReady);
      powerRainButton.SetPressable(true);
      // Set outright, so a full bar does not depend on a last progress event having reached 1.
      powerRainButton.SetFill(1);
      break;
    case PowerRainState::Raining:
      powerRainButton.SetTrigger(PowerRainAnimations::PowerRainButtonRaining);
      // The panel refuses a rain during a rain; the button leads nowhere meanwhile.
      powerRainButton.SetPressable(false);
      powerRainButton.SetFill(1);
      break;
  }
}

}  // namespace Plumvale2::PowerRain::UI
