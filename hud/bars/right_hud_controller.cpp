/*
 * Links the right bar to the mediator and the economy in both directions. An arrow's tap arrives
 * through the bar's OnChangeTier and leaves as a tier-button event. Full-screen menu events and
 * tier upgrades come back as calls to the bar's SetVisible. Init makes the subscriptions and sets
 * the first visibility; Destroy undoes the subscriptions and can be called again without effect.
 */
#include "hud/bars/right_hud_controller.h"

#include "economy/i_game_economy_controller.h"
#include "foundation/i_ui_mediator.h"
#include "hud/bars/right_hud.h"
#include "hud/bars/service_lookup.h"

namespace Plumvale2::Hud::Controllers {

namespace Events = UIService::Events;

RightHudController::RightHudController(RightHud& hud) : hud(hud) {}

RightHudController::~RightHudController() { Destroy(); }

void RightHudController::Init() {
  changeTier = hud.OnChangeTier.Add([this](TierMovement direction) { MoveToTier(direction); });
  uiMediator = LookupService<UIService::IUIMediator>("RightHudController", "IUIMediator", "the tier arrows");
  gameEconomyController =
      LookupService<::GameEconomy::IGameEconomyController>("RightHudController", "IGameEconomyController", "the tier arrows");
  // Without an economy there is no upgrade to follow, and ToggleRightHud keeps the arrows hidden.
  if (gameEconomyController) upgradeTier = gameEconomyController->OnUpgradeTier().Add([this] { UpgradeTier(); });
  // Sets the starting state from the current tier, since no event may come for a long time.
  ToggleRightHud(true);
  if (uiMediator && !registered) {
    uiMediator->RegisterEventCallback<Events::OpenFullScreenMenuUIEvent>(this, &RightHudController::OpenShopHide);
    uiMediator->RegisterEventCallback<Events::CloseFullScreenMenuUIEvent>(this, &RightHudController::CloseShopShow);
    registered = true;
  }
}

void RightHudController::Destroy() {
  changeTier.Reset();
  upgradeTier.Reset();
  if (uiMediator && registered) {
    uiMediator->UnRegisterEventCallback<Events::OpenFullScreenMenuUIEvent>(this, &RightHudController::OpenShopHide);
    uiMediator->UnRegisterEventCallback<Events::CloseFullScreenMenuUIEvent>(this, &RightHudController::CloseShopShow);
  }
  registered = false;
}

void RightHudController::ToggleRightHud(bool activate) {
  // With activate true, tier 0 hides the arrows and tier 1 shows them. Closing a menu goes through
  // the same test, so it can't reveal arrows on the first tier.
  hud.SetVisible(activate && gameEconomyController && gameEconomyController->GetCurrentTierIndex() != 0);
}

void RightHudController::OpenShopHide(const Events::OpenFullScreenMenuUIEvent* /*e*/) { ToggleRightHud(false); }

void RightHudController::CloseShopShow(const Events::CloseFullScreenMenuUIEvent* /*e*/) { ToggleRightHud(true); }

// Shows the arrows on the event alone, without reading the tier index.
void RightHudController::UpgradeTier() { hud.SetVisible(true); }

void RightHudController::MoveToTier(TierMovement direction) {
  if (!uiMediator) return;
  switch (direction) {
    case TierMovement::Down:
      uiMediator->DispatchEvent<Events::ClickTierButtonDownUIEvent>();
      break;
    case TierMovement::Up:
      uiMediator->DispatchEvent<Events::ClickTierButtonUpUIEvent>();
      break;
  }
}

}  // namespace Plumvale2::Hud::Controllers
