/*
 * Gives start-up texts and buttons one look: centred white text, and light grey buttons with black
 * labels. AddButton builds its label through AddText and then overrides the white. Both return the
 * new component, so the caller can add what differs, such as wrapping or a click handler.
 */
#include "startup/app_init/startup_ui.h"

#include <utility>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/ui_elements.h"

namespace Plumvale2::StartupUi {

using engine::GameObject;

engine::Text* AddText(GameObject* go, std::string text, float fontSize) {
  auto* t = go->AddComponent<engine::Text>();
  t->SetText(std::move(text));
  t->SetFontSize(fontSize);
  t->SetAlignment(engine::Alignment::MiddleCenter);
  t->SetColor(engine::Color::White());
  // Text is no pointer target, so a click on a label reaches the button beneath it.
  t->SetRaycastTarget(false);
  return t;
}

engine::Button* AddButton(const std::string& name, GameObject* parent, engine::Vector2 position, engine::Vector2 size,
                          std::string label) {
  GameObject* go = engine::ui::Element(name, parent, position, size);
  go->AddComponent<engine::Image>()->SetColor(engine::Color::FromBytes(230, 230, 230));
  auto* button = go->AddComponent<engine::Button>();
  AddText(engine::ui::Stretched("Label", go), std::move(label), 56)->SetColor(engine::Color::Black());
  return button;
}

}  // namespace Plumvale2::StartupUi
