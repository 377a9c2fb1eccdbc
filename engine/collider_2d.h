#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/vector.h"

namespace engine {

// A 2D shape in the plane z = its object's world z, placed by the object's world transform.
// It takes part in Physics2D queries while enabled on an active object. There is no collision
// response: colliders answer point and ray queries only.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  // Centre of the shape in the object's local space.
  Vector2 Offset() const { return offset_; }
  void SetOffset(Vector2 offset) { offset_ = offset; }
  // 0..31, matched against the queries' layer masks; default 0.
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  // Whether the world point (x, y) lies in the shape, edges included.
  virtual bool OverlapPoint(Vector2 worldPoint) const = 0;

 protected:
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class Physics2D;

  Vector2 offset_;
  int layer_ = 0;
  std::uint64_t enableOrder_ = 0;
};

}  // namespace engine
