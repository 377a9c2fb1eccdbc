/*
 * Shows an overseer's owned tokens against a needed amount, with its picture and rarity. Setup
 * stores the id and amount, looks up the record and draws everything; after that a record update
 * redraws only the text. OnDisable drops the subscription, and OnEnable looks the record up and
 * draws again, so changes made in between are not missed.
 */
#include "overseers/ui/overseer_cost_ui.h"

#include <stdexcept>

#include "engine/object.h"
#include "engine/templates.h"
#include "overseers/overseer_rarity.h"
#include "overseers/ui/fruit_cost_ui.h"
#include "overseers/ui/overseer_card_image.h"

namespace Plumvale2::Landmarks::UI {

OverseerCostUI::OverseerCostUI(std::shared_ptr<OverseerService::IOverseerCollection> collection,
                               engine::GameObject* imageHolder, engine::Text* quantityText, engine::Animator* animator)
    : collection(std::move(collection)), ImageHolder(imageHolder), quantityText(quantityText), animator(animator) {}

void OverseerCostUI::Setup(const std::string& id, double needed) {
  overseerId = id;
  neededQuantity = needed;
  Bind();
  RefreshText();
  RefreshPicture();
  RefreshRarity();
}

// The old subscription goes before the record is replaced, so two are never held. While disabled
// only the lookup is done; OnEnable comes back here to subscribe.
void OverseerCostUI::Bind() {
  recordUpdated.Reset();
  overseerInfo = collection ? (*collection)[overseerId] : nullptr;
  if (overseerInfo && IsActiveAndEnabled()) recordUpdated = overseerInfo->Updated().Add([this] { RefreshText(); });
}

void OverseerCostUI::RefreshText() {
  auto* text = quantityText.Get();
  if (!text || !overseerInfo) return;
  text->SetText(FruitCostUI::QuantityText(overseerInfo->TokenCount(), neededQuantity, maxValue, notEnoughCurrencyColor));
}

void OverseerCostUI::RefreshPicture() {
  engine::GameObject* holder = ImageHolder.Get();
  if (!holder || !overseerInfo) return;
  // Setup and each later enable both come here, so without this the pictures would pile up in the
  // holder.
  for (auto* child : holder->Children()) engine::Object::Destroy(child);
  if (auto* picture = engine::Templates::Instantiate(overseerInfo->Config().CardImagePrefab, holder))
    if (auto* image = picture->GetComponent<OverseerService::UI::OverseerCardImage>()) image->SetUnlocked();
}

void OverseerCostUI::RefreshRarity() {
  if (!overseerInfo) return;
  const std::string& rarity = overseerInfo->Rarity();
  // Setup runs this check last, so when it throws, the text and picture already show the new
  // overseer.
  if (!OverseerService::OverseerRarity::IsKnown(rarity))
    throw std::out_of_range("overseerInfo: overseer rarity is not one of the valid values");
  if (auto* a = animator.Get()) a->SetTrigger(rarity);
}

void OverseerCostUI::OnEnable() {
  if (overseerId.empty()) return;
  Bind();
  RefreshPicture();
  RefreshText();
}

void OverseerCostUI::OnDisable() { recordUpdated.Reset(); }

}  // namespace Plumvale2::Landmarks::UI
