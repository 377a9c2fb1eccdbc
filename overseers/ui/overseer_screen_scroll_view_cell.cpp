/*
 * Binds a card to one overseer's record and fills its widgets from it. SetOverseer looks the
 * record up, then runs UpdateElements for the values that change with play and SetupImage for the
 * picture and rarity look. While enabled, the card holds a subscription that reruns UpdateElements
 * on each Updated; disabling drops it. Under an OverseerAssignee, cards also share a selection,
 * matched by overseerIdCache.
 */
#include "overseers/ui/overseer_screen_scroll_view_cell.h"

#include <stdexcept>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "overseers/overseer_rarity.h"
#include "overseers/ui/overseer_assignee.h"
#include "overseers/ui/overseer_card_image.h"

namespace Plumvale2::OverseerService::UI {

OverseerScreenScrollViewCell::OverseerScreenScrollViewCell(Wiring wiring, std::shared_ptr<IOverseerCollection> collection)
    : wiring(wiring), collection(std::move(collection)) {}

void OverseerScreenScrollViewCell::SetOverseer(const std::string& overseerId) {
  // The old record's subscription goes first, so the card can't be refreshed by the overseer it is
  // leaving.
  recordUpdated.Reset();
  auto info = collection ? (*collection)[overseerId] : nullptr;
  if (!info) {
    engine::Log::Error("OverseerScreenScrollViewCell: there is no overseer \"" + overseerId + "\".");
    return;
  }
  overseerInfo = std::move(info);
  overseerIdCache = overseerId;
  // A disabled card skips this; OnEnable subscribes later, now that overseerInfo is set.
  if (IsActiveAndEnabled()) Listen();
  UpdateElements();
  SetupImage();
  // UpdateElements has raised this event already, before the picture and rarity were set; this
  // second one comes when both are in place.
  overseerInfoUpdated.Invoke(overseerIdCache);
}

void OverseerScreenScrollViewCell::Listen() {
  if (overseerInfo) recordUpdated = overseerInfo->Updated().Add([this] { UpdateElements(); });
}

void OverseerScreenScrollViewCell::Awake() {
  overseerAssignee = gameObject()->GetComponentInParent<AssignPopup::OverseerAssignee>(true);
  if (auto* assignee = overseerAssignee.Get())
    assigneeCardClicked = assignee->OnOverseerCardClicked().Add(this, &OverseerScreenScrollViewCell::CardClickedListener);
}

void OverseerScreenScrollViewCell::OnEnable() { Listen(); }

void OverseerScreenScrollViewCell::OnDisable() { recordUpdated.Reset(); }

void OverseerScreenScrollViewCell::UpdateElements() {
  if (!overseerInfo) return;
  if (wiring.TokenCount) wiring.TokenCount->SetText(std::to_string(overseerInfo->TokenCount()));
  if (wiring.Level) {
    // Clearing first keeps the level the one inserted value when the card is refreshed.
    wiring.Level->ClearValues();
    wiring.Level->InsertValue(std::to_string(overseerInfo->Level()));
  }
  if (wiring.starsIndicatorUI) wiring.starsIndicatorUI->Setup(*overseerInfo);
  if (wiring.overseerName) wiring.overseerName->SetKey(overseerInfo->Name());
  overseerInfoUpdated.Invoke(overseerIdCache);
}

void OverseerScreenScrollViewCell::SetupImage() {
  if (!overseerInfo) return;
  engine::GameObject* holder = wiring.overseerImageHolder;
  if (holder) {
    // The holder keeps one picture: child 0 from the last binding goes before the new prefab is
    // added.
    if (holder->ChildCount() > 0) engine::Object::Destroy(holder->GetChild(0));
    if (engine::GameObject* picture = engine::Templates::Instantiate(overseerInfo->Config().CardImagePrefab, holder))
      if (auto* image = picture->GetComponent<OverseerCardImage>()) image->SetUnlocked();
  }
  SetRarity(*overseerInfo);
}

// The rarity string itself is the trigger name and the sprite suffix: "Rare" fires "Rare" and
// shows "Frames/Rare". The check comes first, so an unknown value reaches neither the animators
// nor the frame.
void OverseerScreenScrollViewCell::SetRarity(const OverseerInfo& info) {
  const std::string& rarity = info.Rarity();
  if (!OverseerRarity::IsKnown(rarity))
    throw std::out_of_range("setOverseerInfo: overseer rarity is not one of the valid values");
  if (wiring.RarityAnimator) wiring.RarityAnimator->SetTrigger(rarity);
  if (wiring.CardStateAnimator) wiring.CardStateAnimator->SetBool("Legendary", rarity == OverseerRarity::kLegendary);
  if (wiring.rarityFrame) wiring.rarityFrame->SetSprite({kFrameSpritePrefix + rarity});
}

void OverseerScreenScrollViewCell::SetAssignTag() {
  if (wiring.TagAnimator) wiring.TagAnimator->SetTrigger("Assigned");
}

void OverseerScreenScrollViewCell::SetOnTreeTag() {
  if (wiring.TagAnimator) wiring.TagAnimator->SetTrigger("OnTree");
}

void OverseerScreenScrollViewCell::ActivateHolderOutline() {
  if (wiring.HolderOutline) wiring.HolderOutline->SetActive(true);
  if (auto* assignee = overseerAssignee.Get()) assignee->SetSelectedOverseer(overseerIdCache);
}

// The id comparison leaves the outline on when the chosen card is this one.
void OverseerScreenScrollViewCell::CardClickedListener(const std::string& id) {
  if (wiring.HolderOutline && id != overseerIdCache) wiring.HolderOutline->SetActive(false);
}

bool OverseerScreenScrollViewCell::OutlineShown() const {
  return wiring.HolderOutline && wiring.HolderOutline->ActiveSelf();
}

}  // namespace Plumvale2::OverseerService::UI
