/*
 * Hit-tests a world point against the circle, comparing squared lengths so that no root is needed.
 */
#include "engine/circle_collider_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"

namespace engine {

bool CircleCollider2D::OverlapPoint(Vector2 worldPoint) const {
  const Transform& t = gameObject()->GetTransform();
  const Vector3 s = t.LossyScale();
  // Without the inner abs, scale (-3, 2) would pick 2; with it, radius 0.5 becomes 1.5.
  const float radius = std::abs(radius_) * std::max(std::abs(s.x), std::abs(s.y));
  const Vector2 centre = t.TransformPoint(Offset()).XY();
  return (worldPoint - centre).SqrMagnitude() <= radius * radius;
}

}  // namespace engine
