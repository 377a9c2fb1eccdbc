#pragma once

#include <vector>

#include "engine/alpha_target.h"
#include "engine/component.h"
#include "engine/sprite.h"
#include "engine/vector.h"

namespace engine {

class DrawList;
class ICameraProjection;

// A picture standing in the world, drawn through the main camera before the world-space
// canvases: `size` world units across before the object's scale, placed so that `pivot` (0..1
// across the picture, from its lower-left) sits at the object's position, turned and scaled with
// the object. Lower sorting orders draw first; at equal orders the one enabled first. An
// animation's alpha track writes the colour's alpha. Without a sprite it is a plain quad.
class SpriteRenderer : public Component, public IAlphaTarget {
 public:
  const Sprite& GetSprite() const { return sprite_; }
  void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }
  Vector2 Size() const { return size_; }
  void SetSize(Vector2 size) { size_ = size; }
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 pivot) { pivot_ = pivot; }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  void SetAlpha(float alpha) override { color_.a = alpha; }
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // The enabled renderers on active objects, in draw order.
  static std::vector<SpriteRenderer*> InDrawOrder();
  // Appends every renderer's picture, seen through `camera`.
  static void AppendAll(DrawList& list, const ICameraProjection& camera);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Append(DrawList& list, const ICameraProjection& camera) const;

  Sprite sprite_;
  Vector2 size_{1, 1};
  Vector2 pivot_{0.5f, 0.5f};
  Color color_ = Color::White();
  bool flipX_ = false;
  bool flipY_ = false;
  int sortingOrder_ = 0;
};

}  // namespace engine
