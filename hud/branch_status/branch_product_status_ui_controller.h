#pragma once

#include <string>

#include "engine/handle.h"
#include "engine/subscription.h"
#include "foundation/i_ui_controller.h"

namespace Plumvale2::PowerRain {
class PowerRainController;
}

namespace Plumvale2::GameEconomy::UI {
class BranchProductStatusUI;
}

namespace Plumvale2::GameEconomy::UI::Controllers {

// Follows power rain for one status bar: the badge while it rains, back to normal when charging
// starts again. A view made during a rain shows the badge at once.
class BranchProductStatusUIController final : public Plumvale2::UIService::IUIController {
 public:
  // `powerRainController` null: the economy's, looked up at Init (none: no rain is shown).
  explicit BranchProductStatusUIController(engine::Handle<BranchProductStatusUI> view,
                                           PowerRain::PowerRainController* powerRainController = nullptr);

  void Init() override;
  void Destroy() override;

  void ActivatePowerRainMode(int bonusMultiplier);
  void DeactivatePowerRainMode();
  void ActivateAutomaticMode() {}

  // "1" for x2 ... "4" for x16: the base-2 logarithm in the general number format.
  static std::string LevelOf(int bonusMultiplier);

 private:
  engine::Handle<BranchProductStatusUI> branchProductStatusUI;
  PowerRain::PowerRainController* powerRainController;
  engine::Subscription cooldownStarted, bonusStarted;
};

}  // namespace Plumvale2::GameEconomy::UI::Controllers
