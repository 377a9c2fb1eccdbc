#pragma once

#include <memory>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/owned_event.h"
#include "engine/subscription.h"
#include "foundation/i_ui_controller.h"
#include "hud/bars/tier_movement.h"

namespace Plumvale2::Hud {

// The right bar: two arrows that move the camera one tier up or down. They are hidden while the
// tree has only its first tier and while a full-screen menu is open.
class RightHud : public engine::Component {
 public:
  struct References {
    engine::Button* UpButton = nullptr;
    engine::Button* DownButton = nullptr;
  };

  explicit RightHud(References references);
  ~RightHud() override;

  engine::OwnedEvent<RightHud, TierMovement> OnChangeTier;

  void SetVisible(bool visible);
  void MoveToUpperTier();
  void MoveToTierBelow();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::Button> upButton, downButton;
  std::unique_ptr<UIService::IUIController> controller;
  engine::Subscription upClick, downClick;
};

}  // namespace Plumvale2::Hud
