/*
 * Turns an image's fill settings into triangles and hands them to the draw list. The shape is
 * worked out in the unit square, and each point then serves twice: scaled into the local rectangle
 * and mapped through the frame as a position, and unchanged as the sprite coordinate. A partial
 * fill therefore crops the sprite instead of squeezing it.
 */
#include "engine/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/draw_list.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"

namespace engine {
namespace {

void AddQuad(std::vector<Vector2>& out, float x0, float y0, float x1, float y1) {
  out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
}

// Where a ray from the centre at `degrees` leaves the unit square.
Vector2 Boundary(float degrees) {
  const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  const Vector2 d{std::cos(radians), std::sin(radians)};
  // Scales the direction until its longer component is 1, so the point lands on an edge: 270
  // degrees gives (0.5, 0), 45 gives (1, 1).
  const float t = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
  return {(d.x * t + 1) / 2, (d.y * t + 1) / 2};
}

float Wrap360(float degrees) {
  // fmod keeps the sign of its argument, so -45 stays -45 and needs the extra turn to become 315.
  const float r = std::fmod(degrees, 360.0f);
  return r < 0 ? r + 360.0f : r;
}

}  // namespace

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0 : std::clamp(amount, 0.0f, 1.0f); }

std::vector<Vector2> Image::FillTriangles(FillMethod method, float amount, int origin, bool clockwise) {
  std::vector<Vector2> out;
  if (method == FillMethod::None || amount >= 1) {
    AddQuad(out, 0, 0, 1, 1);
    return out;
  }
  // Written as a negation so that NaN, which callers can pass here directly, also yields no
  // triangles.
  if (!(amount > 0)) return out;
  if (method == FillMethod::Horizontal) {
    if (origin == static_cast<int>(OriginHorizontal::Right))
      AddQuad(out, 1 - amount, 0, 1, 1);
    else
      AddQuad(out, 0, 0, amount, 1);
    return out;
  }
  // Radial360: a fan about the centre through the square corners the sweep passes.
  static constexpr float kStart[] = {270, 0, 90, 180};  // bottom, right, top, left
  const float start = kStart[std::clamp(origin, 0, 3)];
  const float sweep = amount * 360.0f;
  const float direction = clockwise ? -1.0f : 1.0f;
  std::vector<std::pair<float, Vector2>> along;  // (degrees from the start along the sweep, point)
  for (const float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    const float rel = Wrap360((corner - start) * direction);
    // Both bounds are strict: a sweep ending exactly on a corner gets that point from the end of
    // the rim, not twice.
    if (rel > 0 && rel < sweep) along.emplace_back(rel, Boundary(corner));
  }
  std::sort(along.begin(), along.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // A quarter from the bottom, clockwise, starts at 270 and sweeps 90: the corner at 225 lies 45
  // along, so the rim is (0.5, 0), (0, 0), (0, 0.5) and the fan has two triangles.
  std::vector<Vector2> rim{Boundary(start)};
  for (const auto& [rel, point] : along) rim.push_back(point);
  rim.push_back(Boundary(start + direction * sweep));
  const Vector2 centre{0.5f, 0.5f};
  for (std::size_t i = 0; i + 1 < rim.size(); ++i) out.insert(out.end(), {centre, rim[i], rim[i + 1]});
  return out;
}

void Image::AppendDrawCommands(DrawList& list, const ScreenFrame& frame) {
  const auto* rt = GetComponent<RectTransform>();
  if (rt == nullptr || DrawColor().a <= 0) return;
  const std::vector<Vector2> unit = FillTriangles(fillMethod_, fillAmount_, fillOrigin_, fillClockwise_);
  if (unit.empty()) return;
  const Rect local = rt->LocalRect();
  DrawCommand command;
  command.kind = sprite_.Empty() ? DrawKind::Quad : DrawKind::Sprite;
  command.source = gameObject()->Name();
  command.color = DrawColor();
  command.Place(frame, local);
  command.sprite = sprite_.name;
  command.fillMethod = fillMethod_;
  command.fillAmount = fillAmount_;
  command.fillOrigin = fillOrigin_;
  command.fillClockwise = fillClockwise_;
  command.triangles.reserve(unit.size());
  for (const Vector2 n : unit)
    command.triangles.push_back({frame.Apply({local.x + n.x * local.width, local.y + n.y * local.height}), n});
  list.Add(std::move(command));
}

}  // namespace engine
