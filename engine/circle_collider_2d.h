#pragma once

#include "engine/collider_2d.h"

namespace engine {

// A circle of Radius() around Offset(). It stays round: its world radius is Radius() times the
// larger of the absolute world scales in x and y.
class CircleCollider2D : public Collider2D {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius) { radius_ = radius; }

  bool OverlapPoint(Vector2 worldPoint) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
