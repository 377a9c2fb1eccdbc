#pragma once

#include "engine/component.h"

namespace Plumvale2 {

// Sees the canvas of its own object through the scene's main camera, set when it starts.
class GetMainCameraToCanvas : public engine::Component {
 protected:
  void Start() override;
};

}  // namespace Plumvale2
