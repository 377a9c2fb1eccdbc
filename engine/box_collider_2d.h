#pragma once

#include "engine/collider_2d.h"

namespace engine {

// A rectangle of Size() around Offset() in local space, so it turns and stretches with the
// object's world transform (a rotated parent with a non-uniform scale makes it a parallelogram).
class BoxCollider2D : public Collider2D {
 public:
  Vector2 Size() const { return size_; }
  void SetSize(Vector2 size) { size_ = size; }

  bool OverlapPoint(Vector2 worldPoint) const override;

 private:
  Vector2 size_{1, 1};
};

}  // namespace engine
