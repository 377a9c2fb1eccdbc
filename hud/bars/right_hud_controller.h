#pragma once

#include <memory>

#include "engine/subscription.h"
#include "foundation/events/ui_events.h"
#include "foundation/i_ui_controller.h"
#include "hud/bars/tier_movement.h"

namespace GameEconomy {
class IGameEconomyController;
}
namespace Plumvale2::UIService {
class IUIMediator;
}
namespace Plumvale2::Hud {
class RightHud;
}

namespace Plumvale2::Hud::Controllers {

// The right bar's logic: the arrows follow the tree's tier and the full-screen menus, and a tap
// becomes a tier-button event for the main HUD.
class RightHudController final : public UIService::IUIController {
 public:
  explicit RightHudController(RightHud& hud);
  ~RightHudController() override;
  RightHudController(const RightHudController&) = delete;
  RightHudController& operator=(const RightHudController&) = delete;

  void Init() override;
  void Destroy() override;

  // Shows both arrows when `activate` holds and the tree is past its first tier, else hides them.
  void ToggleRightHud(bool activate);
  void OpenShopHide(const UIService::Events::OpenFullScreenMenuUIEvent* e);
  void CloseShopShow(const UIService::Events::CloseFullScreenMenuUIEvent* e);
  void UpgradeTier();
  // Any value outside TierMovement does nothing.
  void MoveToTier(TierMovement direction);

 private:
  RightHud& hud;
  std::shared_ptr<GameEconomy::IGameEconomyController> gameEconomyController;
  std::shared_ptr<UIService::IUIMediator> uiMediator;
  engine::Subscription changeTier, upgradeTier;
  bool registered = false;
};

}  // namespace Plumvale2::Hud::Controllers
