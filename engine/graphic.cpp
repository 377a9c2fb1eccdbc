/*
 * Makes sure a graphic has a RectTransform on waking and multiplies its colour by its tint, alpha
 * included.
 */
#include "engine/graphic.h"

#include "engine/rect_transform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() { return RectTransform::Of(gameObject()); }

Color Graphic::DrawColor() const {
  return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

void Graphic::Awake() { GetRectTransform(); }

}  // namespace engine
