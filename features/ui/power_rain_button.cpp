/*
 * Shows the power-rain button and leaves the decisions to a controller that Start creates. The
 * view offers small setters for visibility, fill, trigger and pressing, each of which does nothing
 * once its part is gone. LateUpdate asks the controller whether the shown state is stale and has
 * it set again if so.
 */
#include "features/ui/power_rain_button.h"

#include "economy/i_game_economy_controller.h"
#include "engine/game_object.h"
#include "features/ui/power_rain_button_controller.h"
#include "features/ui/service_lookup.h"

namespace Plumvale2::PowerRain::UI {

PowerRainButton::PowerRainButton(References references)
    : powerRainButtonAnimator(references.powerRainButtonAnimator),
      cooldownBar(references.cooldownBar),
      powerRainButtonReady(references.powerRainButtonReady) {}

PowerRainButton::~PowerRainButton() = default;

void PowerRainButton::Start() {
  using FeaturesUI::LookupService;
  auto economy = LookupService<::GameEconomy::IGameEconomyController>("PowerRainButton", "IGameEconomyController",
                                                                     "the power-rain button");
  if (!economy) {
    // Without the economy no controller is made and the button stays hidden; LateUpdate and
    // OnDestroy allow for the missing controller.
    SetShown(false);
    return;
  }
  powerRainButtonController = std::make_unique<PowerRainButtonController>(
      *this, LookupService<UIService::IUIMediator>("PowerRainButton", "IUIMediator", "following the bottom panels"),
      std::move(economy));
  powerRainButtonController->Init();
}

void PowerRainButton::LateUpdate() {
  // The state is set again only when stale, not on every frame.
  if (powerRainButtonController && powerRainButtonController->ShownStateIsStale())
    powerRainButtonController->SetPowerRainButtonState();
}

void PowerRainButton::OnDestroy() {
  // Destroy comes first, while the view and the controller both still exist.
  if (powerRainButtonController) powerRainButtonController->Destroy();
  powerRainButtonController.reset();
}

void PowerRainButton::SetShown(bool shown) {
  if (engine::Button* button = powerRainButtonReady.Get()) button->gameObject()->SetActive(shown);
}

bool PowerRainButton::IsShown() const {
  const engine::Button* button = powerRainButtonReady.Get();
  // A button that is gone counts as not shown.
  return button && button->gameObject()->ActiveSelf();
}

void PowerRainButton::SetFill(float fill) {
  if (engine::Image* bar = cooldownBar.Get()) bar->SetFillAmount(fill);
}

void PowerRainButton::SetTrigger(const char* trigger) {
  if (engine::Animator* animator = powerRainButtonAnimator.Get()) animator->SetTrigger(trigger);
}

void PowerRainButton::SetPressable(bool pressable) {
  if (engine::Button* button = powerRainButtonReady.Get()) button->SetInteractable(pressable);
}

}  // namespace Plumvale2::PowerRain::UI
