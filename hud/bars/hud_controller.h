#pragma once

#include <memory>

#include "engine/handle.h"
#include "foundation/events/ui_events.h"
#include "foundation/i_ui_controller.h"
#include "hud/bars/tier_movement.h"

namespace Plumvale2::Fx {
class CameraScroller;
}
namespace Plumvale2::UIService {
class IUIMediator;
}

namespace Plumvale2::Hud::Controllers {

// The main HUD's logic: a tier button moves the camera one tier (the scroller keeps it between
// tier 0 and the tree's tier).
class HudController final : public UIService::IUIController {
 public:
  explicit HudController(Fx::CameraScroller* cameraScroller);
  ~HudController() override;
  HudController(const HudController&) = delete;
  HudController& operator=(const HudController&) = delete;

  void Init() override;
  void Destroy() override;

  void OnClickTierButtonUp(const UIService::Events::ClickTierButtonUpUIEvent* e);
  void OnClickTierButtonDown(const UIService::Events::ClickTierButtonDownUIEvent* e);
  // std::out_of_range naming "direction" for a value outside TierMovement.
  void MoveToTier(TierMovement direction);

 private:
  const engine::Handle<Fx::CameraScroller> cameraScroller;
  std::shared_ptr<UIService::IUIMediator> uiMediator;
  bool registered = false;
};

}  // namespace Plumvale2::Hud::Controllers
