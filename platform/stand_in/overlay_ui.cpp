/*
 * Builds the plain panels, texts and buttons that overlays are made of. Element, Stretched and
 * TopBand place an object and return it; Fill, Label or AlignedText then gives it an image or a
 * text, and the two button helpers chain these steps. Nothing is stored here, so a caller keeps
 * the returned pointers it needs later. A canvas from KeptCanvas survives scene loads, so whoever
 * makes one also decides when it goes.
 */
#include "platform/stand_in/overlay_ui.h"

#include <utility>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/ui_elements.h"

namespace platform {

using engine::GameObject;
using engine::Vector2;

GameObject* OverlayUi::KeptCanvas(const std::string& name, int above) {
  GameObject* root = GameObject::Create(name);
  engine::Object::DontDestroyOnLoad(root);
  root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder + above);
  return root;
}

GameObject* OverlayUi::Element(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
  return engine::ui::Element(name, parent, position, size);
}

GameObject* OverlayUi::Stretched(const std::string& name, GameObject* parent) {
  return engine::ui::Stretched(name, parent);
}

GameObject* OverlayUi::TopBand(const std::string& name, GameObject* parent, float height, float inset) {
  GameObject* object = GameObject::Create(name, parent);
  engine::RectTransform* rect = engine::RectTransform::Of(object);
  // The anchors span the parent's top edge, so the width is given as a difference from the
  // parent's. With a parent 1080 wide, inset 40 and height 110, the size delta {-80, 110} gives a
  // band 1000 wide, 40 in from both sides and 40 below the top.
  rect->SetAnchors({0, 1}, {1, 1});
  rect->SetPivot({0.5f, 1});
  rect->SetSizeDelta({-2 * inset, height});
  rect->SetAnchoredPosition({0, -inset});
  return object;
}

void OverlayUi::Fill(GameObject* object, engine::Color color, bool takesClicks) {
  auto* image = object->AddComponent<engine::Image>();
  image->SetColor(color);
  image->SetRaycastTarget(takesClicks);
}

engine::Text* OverlayUi::Label(GameObject* object, std::string text, float fontSize, engine::Color color) {
  auto* label = object->AddComponent<engine::Text>();
  label->SetText(std::move(text));
  label->SetFontSize(fontSize);
  label->SetAlignment(engine::Alignment::MiddleCenter);
  label->SetColor(color);
  label->SetRaycastTarget(false);
  // Markup in the text is shown as written; AlignedText leaves this setting at the component's
  // default.
  label->SetSupportRichText(false);
  return label;
}

engine::Button* OverlayUi::LabelledButton(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                                          std::string label) {
  GameObject* object = Element(name, parent, position, size);
  Fill(object, engine::Color::FromBytes(225, 225, 230));
  auto* button = object->AddComponent<engine::Button>();
  // The label covers the whole face but takes no clicks, so they reach the image that Fill put on
  // the button's own object.
  Label(Stretched("Label", object), std::move(label), 44);
  return button;
}

engine::Text* OverlayUi::AlignedText(GameObject* object, std::string text, float fontSize, engine::Alignment alignment,
                                     engine::Color color) {
  auto* t = object->AddComponent<engine::Text>();
  t->SetText(std::move(text));
  t->SetFontSize(fontSize);
  t->SetAlignment(alignment);
  t->SetColor(color);
  t->SetRaycastTarget(false);
  return t;
}

engine::Button* OverlayUi::ColouredButton(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                                          std::string label, engine::Color fill, engine::Color ink) {
  GameObject* object = Element(name, parent, position, size);
  object->AddComponent<engine::Image>()->SetColor(fill);
  auto* button = object->AddComponent<engine::Button>();
  AlignedText(Stretched(name + "Label", object), std::move(label), 46, engine::Alignment::MiddleCenter, ink);
  return button;
}

}  // namespace platform
