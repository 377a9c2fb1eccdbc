/*
 * Builds the quit confirmation and the error popup in code and registers each as a scene builder
 * under its own name. Both start from the same frame of canvas, backdrop and panel, add their
 * texts and buttons to the panel, and end by putting a component on the root that is handed the
 * widgets it works with. Registration has to come before the first load of either popup.
 */
#include "startup/application_popups.h"

#include <string>
#include <utility>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/text.h"
#include "engine/ui_elements.h"
#include "startup/exit_game_popup_ui.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::Popups {

namespace {

using engine::ui::Element;
using engine::ui::Stretched;

using engine::GameObject;
using engine::Vector2;

engine::Text* AddText(GameObject* go, std::string text, float fontSize) {
  auto* t = go->AddComponent<engine::Text>();
  t->SetText(std::move(text));
  t->SetFontSize(fontSize);
  t->SetAlignment(engine::Alignment::MiddleCenter);
  t->SetColor(engine::Color::Black());
  // Lets clicks on a caption through to the button that carries it.
  t->SetRaycastTarget(false);
  return t;
}

// Attaches no click handler; the builders below pass the returned button to the popup's component.
engine::Button* AddButton(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, std::string label) {
  GameObject* go = Element(name, parent, position, size);
  go->AddComponent<engine::Image>()->SetColor(engine::Color::FromBytes(230, 230, 230));
  auto* button = go->AddComponent<engine::Button>();
  AddText(Stretched("Label", go), std::move(label), 48);
  return button;
}

// Canvas, backdrop and panel; returns the panel.
GameObject* PopupFrame(engine::Scene& scene, GameObject** root) {
  *root = scene.CreateObject(scene.Name());
  (*root)->AddComponent<engine::Canvas>()->SetSortingOrder(ApplicationPopups::kSortingOrder);
  // At 0.6 alpha the game stays visible but dimmed. Unlike the texts, this image is left as a
  // pointer target, which is how it stops clicks from reaching lower canvases.
  Stretched("Backdrop", *root)->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});
  GameObject* panel = Element("Panel", *root, {0, 0}, {900, 700});
  panel->AddComponent<engine::Image>();
  return panel;
}

void BuildExitGamePopup(engine::Scene& scene) {
  GameObject* root = nullptr;
  GameObject* panel = PopupFrame(scene, &root);
  AddText(Element("Title", panel, {0, 150}, {800, 200}), "Quit the game?", 64);
  auto* confirm = AddButton("ConfirmButton", panel, {-200, -200}, {320, 140}, "Yes");
  auto* deny = AddButton("DenyButton", panel, {200, -200}, {320, 140}, "No");
  // Measured from the panel's centre, the button ends at 390 + 50 = 440 and 290 + 50 = 340, which
  // leaves 10 units to the edges of the 900 by 700 panel at 450 and 350.
  auto* close = AddButton("CloseButton", panel, {390, 290}, {100, 100}, "X");
  root->AddComponent<ExitGamePopupUI>(confirm, deny, close);
}

void BuildErrorPopup(engine::Scene& scene, const ErrorPopupUI::TextLookup& lookup) {
  GameObject* root = nullptr;
  GameObject* panel = PopupFrame(scene, &root);
  // What shows when the opener gives no record.
  auto* title = AddText(Element("Title", panel, {0, 220}, {800, 140}), "Error", 64);
  // The box runs from -90 to 150 and the title's from 150 to 290, so the two meet without
  // overlapping.
  auto* description = AddText(Element("Description", panel, {0, 30}, {800, 240}), "Something went wrong.", 44);
  auto* ok = AddButton("OkButton", panel, {0, -220}, {320, 140}, "OK");
  root->AddComponent<ErrorPopupUI>(title, description, ok, lookup);
}

}  // namespace

// The lookup is fixed in the error popup's builder at registration, so using another one means
// registering again before the next load.
void ApplicationPopups::Register(ErrorPopupUI::TextLookup lookup) {
  engine::SceneManager::Register(kExitGamePopup, &BuildExitGamePopup);
  engine::SceneManager::Register(kErrorPopup,
                                 [lookup = std::move(lookup)](engine::Scene& scene) { BuildErrorPopup(scene, lookup); });
}

BackKeyAction ApplicationPopups::OpenExitGamePopupAction(std::shared_ptr<SceneManagement::ISceneLoader> loader) {
  return BackKeyAction([loader = std::move(loader)] {
    // The action shares ownership of the loader, so it works for as long as the action is kept.
    // With a null loader it still counts as a set action but does nothing.
    if (loader) loader->LoadScene(kExitGamePopup, engine::LoadMode::Additive);
  });
}

}  // namespace Plumvale2::Popups
