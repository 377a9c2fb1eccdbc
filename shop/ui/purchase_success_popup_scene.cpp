/*
 * Builds the purchase popup from code whenever the scene manager loads the scene under kName.
 * Register stores the builder together with its services; Build then lays out the backdrop, the
 * card and its parts, and hands the picture, text and button to a PurchaseSuccessUI on the root.
 * That component fills in the product and closes the scene.
 */
#include "shop/ui/purchase_success_popup_scene.h"

#include <string>
#include <utility>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/text.h"
#include "engine/ui_elements.h"
#include "localization/text_localize.h"
#include "shop/ui/purchase_success_ui.h"

namespace Shop::UI {

namespace {

using engine::Color;
using engine::GameObject;
using engine::ui::Element;
using engine::ui::Stretched;

const Color kPanel = Color::FromBytes(250, 246, 236);
const Color kInk = Color::FromBytes(60, 52, 40);
const Color kOk = Color::FromBytes(76, 160, 80);

engine::Text* TextOn(GameObject* go, float fontSize, Color color) {
  auto* text = go->AddComponent<engine::Text>();
  text->SetFontSize(fontSize);
  text->SetColor(color);
  text->SetAlignment(engine::Alignment::MiddleCenter);
  // Text takes no clicks, so a press on the OK label reaches the button beneath it.
  text->SetRaycastTarget(false);
  return text;
}

}  // namespace

void PurchaseSuccessPopupScene::Register(Services services) {
  // The stored function owns the services through their shared pointers, so they stay alive for
  // later loads of the scene.
  engine::SceneManager::Register(kName, [services = std::move(services)](engine::Scene& scene) { Build(scene, services); });
}

void PurchaseSuccessPopupScene::Build(engine::Scene& scene, const Services& services) {
  GameObject* root = scene.CreateObject(kName);
  root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
  // Takes every click and swipe over the game; it closes nothing.
  Stretched(kBackdrop, root)->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});

  GameObject* panel = Element("PurchaseSuccessPanel", root, {0, 0}, {860, 900});
  panel->AddComponent<engine::Image>()->SetColor(kPanel);
  auto* image = Element(kImage, panel, {0, 170}, {360, 360})->AddComponent<engine::Image>();
  image->SetRaycastTarget(false);
  engine::Text* description = TextOn(Element(kDescription, panel, {0, -110}, {760, 160}), 48, kInk);
  // The line contains the product's name, whose length varies, so it may need more than one row.
  description->SetWrap(true);

  GameObject* ok = Element(kConfirmButton, panel, {0, -330}, {360, 130});
  ok->AddComponent<engine::Image>()->SetColor(kOk);
  auto* confirm = ok->AddComponent<engine::Button>();
  GameObject* label = Stretched("PurchaseSuccessConfirmLabel", ok);
  TextOn(label, 56, Color::White())->SetText("shop_purchase_success_ok_bt");
  label->AddComponent<KorvixGames::VellumLocalization::UI::TextLocalize>("shop_purchase_success_ok_bt");

  // The handles are filled right after the component is added, before its Start reads them in the
  // first frame.
  auto* view = root->AddComponent<PurchaseSuccessUI>(services.sceneLoader, services.localization);
  view->productImage = image;
  view->descriptionText = description;
  view->confirmButton = confirm;
}

}  // namespace Shop::UI
