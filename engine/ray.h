#pragma once

#include "engine/vector.h"

namespace engine {

// A half-line in world space; `direction` is normalised by whoever builds it.
struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};

  constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
