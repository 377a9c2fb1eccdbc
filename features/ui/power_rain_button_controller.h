#pragma once

#include <memory>

#include "engine/subscription.h"
#include "foundation/i_ui_controller.h"
#include "foundation/i_ui_mediator.h"

namespace GameEconomy {
class IGameEconomyController;
}

namespace Plumvale2::PowerRain::UI {

class PowerRainButton;

// The HUD button's logic: shown once a branch is active (its first showing starts charging and
// stores "PowerRainUnlocked"), filled with the charge, pressable only when the rain is Ready.
class PowerRainButtonController final : public UIService::IUIController {
 public:
  static constexpr const char* POWER_RAIN_UNLOCK_KEY = "PowerRainUnlocked";

  PowerRainButtonController(PowerRainButton& powerRainButton, std::shared_ptr<UIService::IUIMediator> uiMediator,
                            std::shared_ptr<::GameEconomy::IGameEconomyController> gameEconomyController);
  ~PowerRainButtonController() override;
  PowerRainButtonController(const PowerRainButtonController&) = delete;
  PowerRainButtonController& operator=(const PowerRainButtonController&) = delete;

  // Reads the rain's current state at once, so a rain resumed at launch shows whichever of the
  // views starts first.
  void Init() override;
  void Destroy() override;

  void SetPowerRainButtonState();
  // The button's shown state differs from the economy's active branches.
  bool ShownStateIsStale() const;

 private:
  PowerRainButton& powerRainButton;
  std::shared_ptr<UIService::IUIMediator> uiMediator;
  std::shared_ptr<::GameEconomy::IGameEconomyController> gameEconomyController;
  UIService::IUIMediator::ListenerToken makeRainToken, closeBottomToken;
  engine::Subscription cooldownUpdated, cooldownEnded, cooldownStarted;
  bool initialised = false;
};

}  // namespace Plumvale2::PowerRain::UI
