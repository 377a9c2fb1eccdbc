#pragma once

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace Plumvale2 {

// Puts the (overlay) camera of its own object on the main camera's stack while enabled, so it
// draws after the main camera.
class StackCameraToMainCamera : public engine::Component {
 protected:
  void OnEnable() override;
  // Takes it off again, unless the main camera it was put on is gone.
  void OnDisable() override;

 private:
  engine::Handle<engine::Camera> myCamera;
  engine::Handle<engine::Camera> stackedOn;
};

}  // namespace Plumvale2
