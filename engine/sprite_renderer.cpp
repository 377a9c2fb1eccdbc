/*
 * Turns enabled sprite renderers into draw commands. OnEnable and OnDisable keep a shared list,
 * InDrawOrder sorts a copy of it, and AppendAll has each renderer project itself through the
 * camera and add one command.
 */
#include "engine/sprite_renderer.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/draw_list.h"
#include "engine/game_object.h"
#include "engine/i_camera_projection.h"

namespace engine {
namespace {

// Between OnEnable and OnDisable, in the order they were enabled. Every component is disabled
// before a runtime is torn down, so nothing stale outlives one.
std::vector<SpriteRenderer*>& Live() {
  static std::vector<SpriteRenderer*> renderers;
  return renderers;
}

}  // namespace

void SpriteRenderer::OnEnable() {
  // Removing first keeps a renderer from being listed, and drawn, twice.
  std::erase(Live(), this);
  Live().push_back(this);
}

void SpriteRenderer::OnDisable() { std::erase(Live(), this); }

std::vector<SpriteRenderer*> SpriteRenderer::InDrawOrder() {
  std::vector<SpriteRenderer*> order = Live();
  // Stable, so renderers with equal sorting order stay in the order they were enabled.
  std::stable_sort(order.begin(), order.end(),
                   [](const SpriteRenderer* a, const SpriteRenderer* b) { return a->sortingOrder_ < b->sortingOrder_; });
  return order;
}

void SpriteRenderer::AppendAll(DrawList& list, const ICameraProjection& camera) {
  for (const SpriteRenderer* renderer : InDrawOrder()) detail::RunGuarded([&] { renderer->Append(list, camera); });
}

void SpriteRenderer::Append(DrawList& list, const ICameraProjection& camera) const {
  // Fully transparent or without area: nothing would show.
  if (color_.a <= 0 || size_.x == 0 || size_.y == 0) return;
  // Only a Camera can exclude objects; other projections draw them all.
  if (const auto* seenBy = dynamic_cast<const Camera*>(&camera); seenBy != nullptr && !seenBy->Draws(*gameObject())) return;
  const Transform& t = gameObject()->GetTransform();
  const Vector2 o = camera.WorldToScreen(t.TransformPoint({0, 0, 0}));
  // The screen position of the local origin, plus the screen offsets of one local unit along x and
  // y, so rotation and scale carry over.
  const ScreenFrame frame{o, camera.WorldToScreen(t.TransformPoint({1, 0, 0})) - o,
                          camera.WorldToScreen(t.TransformPoint({0, 1, 0})) - o};
  // Puts the pivot at the local origin: size 2 by 1 with pivot (0.5, 0.5) starts at (-1, -0.5).
  const Rect local{-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
  DrawCommand command;
  command.kind = sprite_.Empty() ? DrawKind::Quad : DrawKind::Sprite;
  command.source = gameObject()->Name();
  command.color = color_;
  command.sprite = sprite_.name;
  command.Place(frame, local);
  // Read after Place, which is given the frame and rectangle.
  const auto& k = command.corners;
  // Flipping swaps texture coordinates and leaves the corners alone, so the sprite mirrors within
  // its own rectangle.
  const float u0 = flipX_ ? 1.0f : 0.0f;
  const float u1 = 1 - u0;
  const float v0 = flipY_ ? 1.0f : 0.0f;
  const float v1 = 1 - v0;
  // Two triangles sharing the diagonal from corner 0 to corner 2.
  command.triangles = {{k[0], {u0, v0}}, {k[1], {u1, v0}}, {k[2], {u1, v1}},
                       {k[0], {u0, v0}}, {k[2], {u1, v1}}, {k[3], {u0, v1}}};
  list.Add(std::move(command));
}

}  // namespace engine
