/*
 * Fills one landmark row from an entry and its level, and turns a press on its button into a
 * purchase request for its owner. Setup must run before a press has any effect, since the row has
 * no landmark until then. The button's state is worked out in one place from the entry, the rank
 * and the pending flag, and every change to these ends there.
 */
#include "features/ui/landmark_graphics_item.h"

#include <string>

#include "engine/log.h"
#include "foundation/currency_abbreviator.h"
#include "overseers/ui/fruit_cost_ui.h"

namespace Plumvale2::Landmarks::UI {

namespace {
const engine::Color kPipLit{1.0f, 0.78f, 0.2f, 1};
const engine::Color kPipDark{0.32f, 0.26f, 0.38f, 1};
}  // namespace

LandmarkGraphicsItem::LandmarkGraphicsItem(References references,
                                           std::shared_ptr<Plumvale2::Localization::ILocalization> localization)
    : landmarkImage(references.landmarkImage),
      levelBarAnimator(references.levelBarAnimator),
      buyButton(references.buyButton),
      landmarkTitle(references.landmarkTitle),
      buyText(references.buyText),
      fruitCostUiGroup(references.fruitCostUiGroup),
      localization(std::move(localization)) {
  for (engine::Image* pip : references.levelPips) levelPips.emplace_back(pip);
  for (FruitCostUI* cell : references.fruitCostUis) fruitCostUis.emplace_back(cell);
}

LandmarkGraphicsItem::~LandmarkGraphicsItem() = default;

void LandmarkGraphicsItem::Start() {
  // The subscription is kept so OnDestroy can end it; the button is an object of its own and may
  // outlive the row.
  if (engine::Button* b = buyButton.Get()) buyClick = b->onClick.Add(this, &LandmarkGraphicsItem::BuyClicked);
}

void LandmarkGraphicsItem::OnDestroy() { buyClick.Reset(); }

void LandmarkGraphicsItem::BuyClicked() {
  if (!landmarkEntry || purchasePending) return;
  // Set before the event goes out: a listener may answer within the call and clear the flag. In
  // the other order that answer would be overwritten and the button would stay off.
  SetPurchasePending(true);
  OnTryPurchaseLandmark.Invoke(landmarkEntry->Name);
}

void LandmarkGraphicsItem::SetPurchasePending(bool pending) {
  purchasePending = pending;
  RefreshBuyButton();
}

// Can be called again after each purchase. It leaves the pending flag alone, so whoever answers
// the purchase must clear it.
void LandmarkGraphicsItem::Setup(const LandmarkEntry& entry, const LandmarkLevel& level, int rank) {
  landmarkEntry = entry;
  ApplyRankUnlock(rank);

  if (engine::Image* image = landmarkImage.Get()) image->SetSprite({level.Image});
  if (engine::Animator* bar = levelBarAnimator.Get())
    bar->SetTrigger(LANDMARK_LEVEL_ANIMATION_KEY + std::to_string(level.Level));
  // Pips count from 0, so level 2 lights pips 0 and 1, and level 0 lights none.
  for (std::size_t i = 0; i < levelPips.size(); ++i)
    if (engine::Image* pip = levelPips[i].Get()) pip->SetColor(static_cast<int>(i) < level.Level ? kPipLit : kPipDark);

  // A cost of 0 or less means there is nothing to buy, and the button is hidden, not just greyed.
  if (engine::Button* b = buyButton.Get()) b->gameObject()->SetActive(entry.CostToUpgrade > 0);
  if (engine::Text* t = buyText.Get()) t->SetText(Plumvale2::Utils::CurrencyAbbreviator::Abbreviate(entry.CostToUpgrade));

  engine::GameObject* group = fruitCostUiGroup.Get();
  // With no extra price the whole group is hidden, so the cells in it need no update.
  if (!entry.additinalCost || entry.additinalCost->empty()) {
    if (group) group->SetActive(false);
    return;
  }
  const auto& prices = *entry.additinalCost;
  for (std::size_t i = 0; i < fruitCostUis.size(); ++i) {
    FruitCostUI* cell = fruitCostUis[i].Get();
    if (!cell) continue;
    // With three cells and one price, the first cell is filled and the other two are hidden, which
    // also clears cells left from an earlier level.
    if (i < prices.size()) {
      if (group) group->SetActive(true);
      cell->gameObject()->SetActive(true);
      cell->virtualProductId = prices[i].Currency;
      // Both values must be in place before the refresh calls that follow.
      cell->neededQuantity = prices[i].Price;
      cell->RefreshText();
      cell->RefreshIcon();
    } else {
      cell->gameObject()->SetActive(false);
    }
  }
  // With two cells and three prices the first two are shown and the third only appears in this log
  // entry.
  if (prices.size() > fruitCostUis.size())
    engine::Log::Error("product" + std::string(LandmarkEnumName(entry.Name)) + ", level" + std::to_string(entry.Level) +
                       " needs more currencies then the UI can safely display");
}

void LandmarkGraphicsItem::ApplyRankUnlock(int rank) {
  // Stored even before Setup, though Setup then replaces it with its own rank.
  currentRank = rank;
  if (!landmarkEntry) return;
  if (engine::Text* title = landmarkTitle.Get()) {
    // With an unlock rank of 5, rank 4 shows the unlock text and rank 5 the name. Without a
    // localization the raw key stands in for the text.
    if (rank < landmarkEntry->RankUnlock) {
      const std::string unlockRank = std::to_string(landmarkEntry->RankUnlock);
      title->SetText(localization ? localization->GetAndFormat(UNLOCK_TEXT_KEY, {unlockRank})
                                  : std::string(UNLOCK_TEXT_KEY) + " " + unlockRank);
    } else {
      title->SetText(localization ? localization->Get(landmarkEntry->DisplayNameKey) : landmarkEntry->DisplayNameKey);
    }
  }
  RefreshBuyButton();
}

void LandmarkGraphicsItem::RefreshBuyButton() {
  // A row without an entry stays off, whatever its rank.
  if (engine::Button* b = buyButton.Get())
    b->SetInteractable(landmarkEntry && currentRank >= landmarkEntry->RankUnlock && !purchasePending);
}

}  // namespace Plumvale2::Landmarks::UI
