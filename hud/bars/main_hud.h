#pragma once

#include <memory>

#include "engine/component.h"
#include "foundation/i_ui_controller.h"

namespace Plumvale2::Fx {
class CameraScroller;
}

namespace Plumvale2::Hud {

// The main HUD: turns the tier arrows' events into camera moves.
class MainHud : public engine::Component {
 public:
  explicit MainHud(Fx::CameraScroller* cameraScroller);
  ~MainHud() override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<UIService::IUIController> controller;
};

}  // namespace Plumvale2::Hud
