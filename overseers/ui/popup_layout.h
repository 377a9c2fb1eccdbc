/*
 * Creates the UI objects from which the scenes are put together. Element and Stretched make a
 * named object under a parent, the Add functions put a text or picture on an existing object, and
 * AddButton combines both. Pointers returned here belong to the objects they were added to, so
 * callers only keep them for wiring.
 */
#pragma once

// Small builders for the overseer and gacha scenes: elements placed from their parent's centre,
// stretched elements, texts, images and buttons with stable names.

#include <string>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/ui_elements.h"
#include "engine/vector.h"

namespace Plumvale2::OverseerService::UI::Layout {

inline engine::GameObject* Element(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                                   engine::Vector2 size) {
  return engine::ui::Element(name, parent, position, size);
}

inline engine::GameObject* Stretched(const std::string& name, engine::GameObject* parent) {
  return engine::ui::Stretched(name, parent);
}

// Texts never take clicks, so a label lying over a button does not block it.
inline engine::Text* AddText(engine::GameObject* go, float fontSize, engine::Color color,
                             engine::Alignment alignment = engine::Alignment::MiddleCenter) {
  auto* t = go->AddComponent<engine::Text>();
  t->SetFontSize(fontSize);
  t->SetAlignment(alignment);
  t->SetColor(color);
  t->SetRaycastTarget(false);
  return t;
}

// Clicks pass through unless takesClicks is set; set it for a surface that must receive them, such
// as a button's face.
inline engine::Image* AddImage(engine::GameObject* go, engine::Color color, bool takesClicks = false) {
  auto* image = go->AddComponent<engine::Image>();
  image->SetColor(color);
  image->SetRaycastTarget(takesClicks);
  return image;
}

inline engine::Image* AddSprite(engine::GameObject* go, const std::string& sprite) {
  auto* image = go->AddComponent<engine::Image>();
  image->SetSprite({sprite});
  image->SetRaycastTarget(false);
  return image;
}

// A button with a coloured face and its label as the child `<name>Label`.
inline engine::Button* AddButton(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                                 engine::Vector2 size, engine::Color face, engine::Color ink, float fontSize,
                                 engine::Text** label = nullptr) {
  engine::GameObject* go = Element(name, parent, position, size);
  // The face has to take the clicks, because the label stretched over it does not.
  AddImage(go, face, true);
  auto* button = go->AddComponent<engine::Button>();
  // Tests find the label by this name, for example "ManagerPopupLevelUpButtonLabel", so changing
  // the suffix breaks them.
  engine::Text* text = AddText(Stretched(name + "Label", go), fontSize, ink);
  if (label) *label = text;
  return button;
}

}  // namespace Plumvale2::OverseerService::UI::Layout
