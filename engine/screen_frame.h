#pragma once

#include <cmath>
#include <numbers>

#include "engine/vector.h"

namespace engine {

// Where an element's local rectangle space (origin at its pivot) lands on the screen: an affine
// map given by the screen images of the local origin and unit axes. Orthographic cameras and 2D
// transforms keep it exact.
struct ScreenFrame {
  Vector2 origin;
  Vector2 xAxis{1, 0};
  Vector2 yAxis{0, 1};

  constexpr Vector2 Apply(Vector2 local) const { return origin + xAxis * local.x + yAxis * local.y; }
  // Screen point to local; false when the frame is degenerate (a zero scale).
  bool Invert(Vector2 screen, Vector2* local) const {
    const float det = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
    if (std::abs(det) < 1e-12f) return false;
    const Vector2 d = screen - origin;
    local->x = (d.x * yAxis.y - d.y * yAxis.x) / det;
    local->y = (xAxis.x * d.y - xAxis.y * d.x) / det;
    return true;
  }
  float ScaleX() const { return xAxis.Magnitude(); }
  float ScaleY() const { return yAxis.Magnitude(); }
  // Degrees counter-clockwise of the local x axis on the screen.
  float Rotation() const { return std::atan2(xAxis.y, xAxis.x) * 180.0f / std::numbers::pi_v<float>; }
};

}  // namespace engine
