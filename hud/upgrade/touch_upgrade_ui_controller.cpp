/*
 * Listens on the UI mediator for the panel's opening and then has the card apply its hidden flag;
 * Init registers and Destroy unregisters.
 */
#include "hud/upgrade/touch_upgrade_ui_controller.h"

#include "engine/log.h"
#include "foundation/events/ui_events.h"
#include "foundation/game_services.h"
#include "foundation/i_ui_mediator.h"
#include "hud/upgrade/touch_upgrade_ui.h"

namespace Plumvale2::GameEconomy::UI::Controllers {

using Plumvale2::UIService::Events::OpenUpgradeUIEvent;

void TouchUpgradeUIController::Init() {
  uiMediator = ServiceLocator::GameServices::GetService<Plumvale2::UIService::IUIMediator>();
  if (!uiMediator) {
    engine::Log::Error("TouchUpgradeUIController: no IUIMediator; the touch card never shows itself");
    return;
  }
  uiMediator->RegisterEventCallback<OpenUpgradeUIEvent>(this, &TouchUpgradeUIController::OpenUpgrades);
}

void TouchUpgradeUIController::Destroy() {
  // Names the same object and method as Init did; after an Init without a mediator there is
  // nothing to unregister.
  if (uiMediator) uiMediator->UnRegisterEventCallback<OpenUpgradeUIEvent>(this, &TouchUpgradeUIController::OpenUpgrades);
  // Gives up the shared ownership and makes a second Destroy do nothing.
  uiMediator.reset();
}

void TouchUpgradeUIController::OpenUpgrades(const OpenUpgradeUIEvent*) { touchUpgradeUi->UpdateCurrentState(); }

}  // namespace Plumvale2::GameEconomy::UI::Controllers
