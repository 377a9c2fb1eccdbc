#include "engine/box_collider_2d.h"

#include <cmath>

#include "engine/game_object.h"

namespace engine {

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
  const Transform& t = gameObject()->GetTransform();
  const Vector3 s = t.LossyScale();
  if (s.x == 0 || s.y == 0) return false;  // a flattened box covers nothing
  const Vector2 local = t.InverseTransformPoint(worldPoint).XY() - Offset();
  // A small slack so a point on an edge stays inside after the round trip through the transform.
  const float slack = 1e-5f;
  return std::abs(local.x) <= std::abs(size_.x) / 2 + slack && std::abs(local.y) <= std::abs(size_.y) / 2 + slack;
}

}  // namespace engine
