#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/ray.h"
#include "engine/vector.h"

namespace engine {

class Collider2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;       // where the ray meets the collider's plane
  float distance = 0;  // along the ray from its origin

  explicit operator bool() const { return collider != nullptr; }
};

// Queries over the enabled colliders of active objects. Where several colliders qualify, the
// nearest comes first: the one met first along the ray, for a point query the lowest z (the
// nearest to a camera looking along +z); at equal depth the one drawn later, that is later in
// hierarchy order (children after their parent, later siblings after earlier ones) within one
// scene, or across scenes the one enabled later.
class Physics2D {
 public:
  static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;

  // Units per second squared; default (0, -9.81).
  static Vector2 Gravity() { return gravity_; }
  static void SetGravity(Vector2 gravity) { gravity_ = gravity; }

  // The nearest collider whose plane the ray crosses within `distance` at a point inside it.
  static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = std::numeric_limits<float>::infinity(),
                                         std::uint32_t layerMask = AllLayers);
  static Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask = AllLayers);
  // Every collider containing the point, nearest first.
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, std::uint32_t layerMask = AllLayers);

 private:
  friend class Collider2D;
  static void Register(Collider2D* collider);
  static void Unregister(Collider2D* collider);

  static inline Vector2 gravity_{0, -9.81f};
};

}  // namespace engine
