#pragma once

#include "engine/vector.h"

namespace engine {

// What a world-space canvas is seen through: world point to screen pixels (origin bottom-left,
// y up). Cameras implement it; a canvas given none shows world units as screen pixels.
class ICameraProjection {
 public:
  virtual ~ICameraProjection() = default;
  virtual Vector2 WorldToScreen(Vector3 world) const = 0;
};

}  // namespace engine
