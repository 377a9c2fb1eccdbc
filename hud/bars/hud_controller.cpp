/*
 * Moves the camera one tier when a tier-button event arrives from the mediator. Init registers
 * both callbacks, each callback picks a direction, and MoveToTier passes it to the scroller.
 * Destroy removes the callbacks again, and the registered flag keeps the two calls paired.
 */
#include "hud/bars/hud_controller.h"

#include <stdexcept>
#include <string>

#include "foundation/i_ui_mediator.h"
#include "hud/bars/service_lookup.h"
#include "tree_view/camera_scroller.h"

namespace Plumvale2::Hud::Controllers {

namespace Events = UIService::Events;

HudController::HudController(Fx::CameraScroller* cameraScroller) : cameraScroller(cameraScroller) {}

// The mediator holds callbacks bound to this object, so they must be gone before it dies. After an
// earlier Destroy this call finds registered false and does nothing.
HudController::~HudController() { Destroy(); }

void HudController::Init() {
  uiMediator = LookupService<UIService::IUIMediator>("HudController", "IUIMediator", "the tier buttons");
  // A second Init without a Destroy adds no second pair of callbacks, which would move the camera
  // two tiers per tap.
  if (uiMediator && !registered) {
    uiMediator->RegisterEventCallback<Events::ClickTierButtonUpUIEvent>(this, &HudController::OnClickTierButtonUp);
    uiMediator->RegisterEventCallback<Events::ClickTierButtonDownUIEvent>(this, &HudController::OnClickTierButtonDown);
    registered = true;
  }
}

void HudController::Destroy() {
  if (uiMediator && registered) {
    uiMediator->UnRegisterEventCallback<Events::ClickTierButtonUpUIEvent>(this, &HudController::OnClickTierButtonUp);
    uiMediator->UnRegisterEventCallback<Events::ClickTierButtonDownUIEvent>(this, &HudController::OnClickTierButtonDown);
  }
  registered = false;
}

void HudController::OnClickTierButtonUp(const Events::ClickTierButtonUpUIEvent* /*e*/) { MoveToTier(TierMovement::Up); }

void HudController::OnClickTierButtonDown(const Events::ClickTierButtonDownUIEvent* /*e*/) {
  MoveToTier(TierMovement::Down);
}

void HudController::MoveToTier(TierMovement direction) {
  switch (direction) {
    case TierMovement::Down:
      // The handle gives null when there is no scroller, and the move is then skipped.
      if (Fx::CameraScroller* scroller = cameraScroller.Get()) scroller->MoveToPreviousTier();
      return;
    case TierMovement::Up:
      if (Fx::CameraScroller* scroller = cameraScroller.Get()) scroller->MoveToNextTier();
      return;
  }
  // Reached by a value that matches no case: 7 gives "direction: 7 is not a TierMovement".
  throw std::out_of_range("direction: " + std::to_string(static_cast<int>(direction)) + " is not a TierMovement");
}

}  // namespace Plumvale2::Hud::Controllers
