#pragma once

#include "engine/vector.h"

namespace engine {

// For components on an object with a Collider2D: a pointer went down over that collider, as
// seen through the main camera. It arrives whether or not the interface covers the point (ask
// EventSystem::IsPointerOverUI to ignore such presses), in the Input phase of the frame.
class IColliderPointerDownHandler {
 public:
  virtual ~IColliderPointerDownHandler() = default;
  virtual void OnColliderPointerDown(Vector2 screenPosition) = 0;
};

// The press of a pointer on the world's 2D colliders: a ray through Camera::Main() at the screen
// point, and the nearest collider it meets (Physics2D::GetRayIntersection) has its object's
// enabled handlers called. No main camera or no collider: nothing. InstallPresentationWiring
// feeds every pointer-down here.
class ColliderPointerDown {
 public:
  ColliderPointerDown() = delete;
  static void Press(Vector2 screenPosition);
};

}  // namespace engine
