/*
 * Builds the purchase dialog from code and turns the first button press into one call of the
 * caller's callback. Show lays out a backdrop and a panel, then puts the component holding the
 * callback on the root object. Both buttons call Answer on that component, which hands over the
 * choice and removes the whole dialog.
 */
#include "platform/billing/billing_confirm_overlay.h"

#include <string>
#include <utility>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "platform/stand_in/overlay_ui.h"

namespace platform {

namespace {

using engine::GameObject;
using engine::Vector2;


}  // namespace

engine::Handle<BillingConfirmOverlay> BillingConfirmOverlay::Show(const std::string& productTitle,
                                                                  const std::string& priceText, Answered answered) {
  GameObject* root = GameObject::Create(kName);
  engine::Object::DontDestroyOnLoad(root);
  root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
  // The store's sheet dims the game and takes every touch.
  OverlayUi::Stretched("BillingBackdrop", root)->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});
  // Offsets inside the panel are relative to it, so the title at 290 sits at -300 + 290 = -10 on
  // the canvas.
  GameObject* panel = OverlayUi::Element("BillingPanel", root, {0, -300}, {1000, 760});
  panel->AddComponent<engine::Image>()->SetColor(engine::Color::White());
  const engine::Color ink = engine::Color::FromBytes(30, 30, 30);
  const engine::Color green = engine::Color::FromBytes(1, 135, 95);
  OverlayUi::AlignedText(OverlayUi::Element("BillingTitle", panel, {0, 290}, {900, 100}), "Confirm purchase", 60, engine::Alignment::MiddleLeft, ink);
  OverlayUi::AlignedText(OverlayUi::Element("BillingProduct", panel, {0, 170}, {900, 90}), productTitle, 46, engine::Alignment::MiddleLeft, ink);
  OverlayUi::AlignedText(OverlayUi::Element("BillingPrice", panel, {0, 70}, {900, 90}), priceText, 52, engine::Alignment::MiddleLeft, green);
  auto* overlay = root->AddComponent<BillingConfirmOverlay>(std::move(answered));
  auto* buy = OverlayUi::ColouredButton("BillingBuyButton", panel, {0, -90}, {900, 130}, "Buy", green, engine::Color::White());
  auto* cancel = OverlayUi::ColouredButton("BillingCancelButton", panel, {0, -250}, {900, 130}, "Cancel",
                           engine::Color::FromBytes(230, 230, 230), ink);
  // The buttons are children of the overlay's object, so they go with it.
  buy->onClick.Add([overlay] { overlay->Answer(true); });
  cancel->onClick.Add([overlay] { overlay->Answer(false); });
  return overlay;
}

// Emptying answered_ before the call is what makes the answer single: a second press before the
// object goes, or a call from inside the callback, stops at the first line. The callback runs from
// a local, so it doesn't depend on the overlay's member.
void BillingConfirmOverlay::Answer(bool buy) {
  if (!answered_) return;
  auto answered = std::exchange(answered_, nullptr);
  engine::Object::Destroy(gameObject());
  answered(buy);
}

}  // namespace platform
