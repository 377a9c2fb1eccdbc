#include "engine/ui_elements.h"

#include "engine/game_object.h"
#include "engine/rect_transform.h"

namespace engine::ui {

GameObject* Element(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
  GameObject* object = GameObject::Create(name, parent);
  RectTransform* rect = RectTransform::Of(object);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return object;
}

GameObject* Stretched(const std::string& name, GameObject* parent) {
  GameObject* object = GameObject::Create(name, parent);
  RectTransform* rect = RectTransform::Of(object);
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetSizeDelta({0, 0});
  // A new rectangle keeps where its Transform was (the parent's pivot) unless placed.
  rect->SetAnchoredPosition({0, 0});
  return object;
}

}  // namespace engine::ui
