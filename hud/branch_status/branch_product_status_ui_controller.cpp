/*
 * Subscribes one status bar to the power rain's two timer events and turns the bonus multiplier
 * into the badge's level. Init must run before anything is followed, and Destroy before the bar
 * goes, since the callbacks capture this object. The view is held by handle and checked on each
 * call.
 */
#include "hud/branch_status/branch_product_status_ui_controller.h"

#include <cmath>

#include "economy/i_game_economy_controller.h"
#include "engine/text_format.h"
#include "features/power_rain_controller.h"
#include "features/power_rain_state.h"
#include "foundation/game_services.h"
#include "hud/branch_status/branch_product_status_ui.h"

namespace Plumvale2::GameEconomy::UI::Controllers {

BranchProductStatusUIController::BranchProductStatusUIController(engine::Handle<BranchProductStatusUI> view,
                                                                 PowerRain::PowerRainController* powerRainController)
    : branchProductStatusUI(view), powerRainController(powerRainController) {}

void BranchProductStatusUIController::Init() {
  // A controller given by the caller wins; the economy is asked only when there is none.
  if (powerRainController == nullptr) {
    const auto economy = ServiceLocator::GameServices::GetService<::GameEconomy::IGameEconomyController>();
    if (economy) powerRainController = economy->PowerRainController();
  }
  if (powerRainController == nullptr) return;
  cooldownStarted = powerRainController->CooldownTimerStarted.Add([this] { DeactivatePowerRainMode(); });
  bonusStarted = powerRainController->BonusTimerStarted.Add([this](int multiplier) { ActivatePowerRainMode(multiplier); });
  // The bonus event for a rain already running has passed, so the badge is raised from the current
  // state.
  if (powerRainController->GetPowerRainState() == PowerRain::PowerRainState::Raining)
    ActivatePowerRainMode(powerRainController->BonusMultiplier);
}

void BranchProductStatusUIController::Destroy() {
  cooldownStarted.Reset();
  bonusStarted.Reset();
}

// 8 gives "3" and 16 gives "4". Only powers of two give whole levels: 6 would give about 2.58.
std::string BranchProductStatusUIController::LevelOf(int bonusMultiplier) {
  return engine::Format("{0}", std::log2(static_cast<float>(bonusMultiplier)));
}

void BranchProductStatusUIController::ActivatePowerRainMode(int bonusMultiplier) {
  if (BranchProductStatusUI* view = branchProductStatusUI.Get()) view->ActivatePowerRainMode(LevelOf(bonusMultiplier), bonusMultiplier);
}

void BranchProductStatusUIController::DeactivatePowerRainMode() {
  if (BranchProductStatusUI* view = branchProductStatusUI.Get()) view->DeactivatePowerRainMode();
}

}  // namespace Plumvale2::GameEconomy::UI::Controllers
