#pragma once

#include <vector>

#include "engine/fill_method.h"
#include "engine/graphic.h"
#include "engine/sprite.h"

namespace engine {

// A rectangle in a colour, or a sprite tinted by it, possibly filled only in part. Raycasts hit
// the whole rectangle whatever the fill.
class Image : public Graphic {
 public:
  const Sprite& GetSprite() const { return sprite_; }
  void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  float FillAmount() const { return fillAmount_; }
  // Clamped to 0..1 (NaN reads as 0).
  void SetFillAmount(float amount);
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  void SetFillOrigin(OriginHorizontal origin) { fillOrigin_ = static_cast<int>(origin); }
  void SetFillOrigin(Origin360 origin) { fillOrigin_ = static_cast<int>(origin); }
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }

  // The visible part of the unit square (0..1 both ways, y up) as a triangle list; empty when
  // nothing shows. These are the sprite coordinates of the drawn triangles too.
  static std::vector<Vector2> FillTriangles(FillMethod method, float amount, int origin, bool clockwise);

  void AppendDrawCommands(DrawList& list, const ScreenFrame& frame) override;

 private:
  Sprite sprite_;
  FillMethod fillMethod_ = FillMethod::None;
  float fillAmount_ = 1;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
};

}  // namespace engine
