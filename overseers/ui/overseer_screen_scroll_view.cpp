/*
 * Fills the overseer collection with two grids of cards, unlocked above locked, and stacks them.
 * Setup sorts the ids, brings each group to the right number of cards, gives every card its
 * overseer and then places the locked section under the unlocked one. The cards are the groups'
 * own active children and no separate list is kept, so a surplus card has to be hidden before it
 * is destroyed. Setup can run again after the collection changes and reuses the cards already
 * there.
 */
#include "overseers/ui/overseer_screen_scroll_view.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/rect_transform.h"
#include "engine/templates.h"
#include "overseers/overseer_rarity.h"

namespace Plumvale2::OverseerService::UI {

namespace {

// Hidden children are passed over, which keeps cards awaiting destruction out of the count. A null
// group gives an empty list.
template <class Cell>
std::vector<Cell*> ActiveCells(engine::GameObject* group) {
  std::vector<Cell*> cells;
  if (!group) return cells;
  for (engine::GameObject* child : group->Children())
    if (child->ActiveSelf())
      if (auto* cell = child->GetComponentInChildren<Cell>(true)) cells.push_back(cell);
  return cells;
}

// Cell i of a list, rows of kColumns from the group's top centre.
engine::Vector2 CellPosition(std::size_t i) {
  using V = OverseerScreenScrollView;
  const auto column = static_cast<float>(i % V::kColumns);
  const auto row = static_cast<float>(i / V::kColumns);
  // Columns spread evenly about the centre and rows go down from the top, to the middle of the
  // cell. With four columns, cell 5 is column 1 of row 1: half a column step left of centre, one
  // row step down.
  return {(column - (V::kColumns - 1) / 2.0f) * (V::kCellWidth + V::kColumnSpacing),
          -row * (V::kCellHeight + V::kRowSpacing) - V::kCellHeight / 2};
}

float ListHeight(std::size_t count) {
  using V = OverseerScreenScrollView;
  // Rounds up to whole rows: with four columns, 5 cells give (5 + 3) / 4 = 2 rows, and 0 cells
  // give none. The height includes the gap after the last row, which keeps the next section clear.
  const auto rows = static_cast<float>((count + V::kColumns - 1) / V::kColumns);
  return rows * (V::kCellHeight + V::kRowSpacing);
}

}  // namespace

OverseerScreenScrollView::OverseerScreenScrollView(Wiring wiring, std::shared_ptr<IOverseerCollection> collection)
    : UnlockedCardsGroup(wiring.UnlockedCardsGroup),
      LockedCardsGroup(wiring.LockedCardsGroup),
      TitleLocked(wiring.TitleLocked),
      unlockedCellPrefab(std::move(wiring.unlockedCellPrefab)),
      lockedCellPrefab(std::move(wiring.lockedCellPrefab)),
      collection(std::move(collection)) {}

std::vector<std::string> OverseerScreenScrollView::UnlockedOrder(const IOverseerCollection& collection) {
  std::vector<const OverseerInfo*> unlocked;
  for (const auto& [id, info] : collection)
    if (info->Unlocked()) unlocked.push_back(info.get());
  OverseerRarity::SortByRarity(unlocked);
  std::vector<std::string> ids;
  for (const auto* info : unlocked) ids.push_back(info->Id());
  return ids;
}

std::vector<std::string> OverseerScreenScrollView::LockedOrder(const IOverseerCollection& collection) {
  std::vector<std::string> ids;
  for (const auto& [id, info] : collection)
    if (!info->Unlocked()) ids.push_back(id);
  // The arguments are swapped to reverse the rarity order; the stable sort keeps equal ids in
  // collection order.
  std::stable_sort(ids.begin(), ids.end(),
                   [](const std::string& a, const std::string& b) { return OverseerRarity::OrderByLess(b, a); });
  return ids;
}

// Reuses the group's cards, removes the surplus from the end or adds copies of the template, then
// positions them all. The result is shorter than count when the group is null or the template
// gives no card.
template <class Cell>
std::vector<Cell*> OverseerScreenScrollView::InstantiateOverseerCells(engine::GameObject* group,
                                                                    const std::string& prefab, std::size_t count) {
  std::vector<Cell*> cells = ActiveCells<Cell>(group);
  while (cells.size() > count) {
    // Hidden at once: the destroy is carried out at the end of the frame, and a later set-up in
    // the same frame must not count the cell.
    engine::GameObject* item = cells.back()->gameObject();
    while (item->Parent() && item->Parent() != group) item = item->Parent();
    item->SetActive(false);
    engine::Object::Destroy(item);
    cells.pop_back();
  }
  while (group && cells.size() < count) {
    engine::GameObject* copy = engine::Templates::Instantiate(prefab, group);
    Cell* cell = copy ? copy->GetComponentInChildren<Cell>(true) : nullptr;
    if (!cell) {
      engine::Log::Error("OverseerScreenScrollView: the template \"" + prefab + "\" gives no card.");
      if (copy) engine::Object::Destroy(copy);
      break;
    }
    cells.push_back(cell);
  }
  // The list's own child (the template's root) is what stands in the grid.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    engine::GameObject* item = cells[i]->gameObject();
    while (item->Parent() && item->Parent() != group) item = item->Parent();
    engine::RectTransform::Of(item)->SetAnchoredPosition(CellPosition(i));
  }
  return cells;
}

void OverseerScreenScrollView::Setup() {
  if (!collection) return;
  const auto unlockedIds = UnlockedOrder(*collection);
  auto unlocked =
      InstantiateOverseerCells<OverseerScreenScrollViewCell>(UnlockedCardsGroup.Get(), unlockedCellPrefab, unlockedIds.size());
  // Bounded by the cards and not the ids, as there may be fewer cards after a failed template.
  for (std::size_t i = 0; i < unlocked.size(); ++i) {
    unlocked[i]->gameObject()->SetName(kCardPrefix + unlockedIds[i]);
    unlocked[i]->SetOverseer(unlockedIds[i]);
  }

  const auto lockedIds = LockedOrder(*collection);
  auto locked =
      InstantiateOverseerCells<OverseerScreenScrollViewCellLocked>(LockedCardsGroup.Get(), lockedCellPrefab, lockedIds.size());
  for (std::size_t i = 0; i < locked.size(); ++i) {
    locked[i]->gameObject()->SetName(kLockedCardPrefix + lockedIds[i]);
    locked[i]->SetOverseer(lockedIds[i]);
  }
  // With nothing locked the title goes for good. The handle is cleared at once so that Arrange, in
  // this same call, leaves no room for it.
  if (lockedIds.empty() && TitleLocked) {
    TitleLocked->SetActive(false);
    engine::Object::Destroy(TitleLocked.Get());
    TitleLocked = nullptr;
  }
  Arrange(unlockedIds.size());
}

void OverseerScreenScrollView::Arrange(std::size_t unlockedCount) {
  // The locked section starts below the last unlocked row.
  engine::GameObject* unlockedGroup = UnlockedCardsGroup.Get();
  if (!unlockedGroup) return;
  const engine::Vector2 top = engine::RectTransform::Of(unlockedGroup)->AnchoredPosition();
  // Y falls going down the screen, so each section's height is subtracted.
  float y = top.y - ListHeight(unlockedCount);
  if (auto* title = TitleLocked.Get()) {
    engine::RectTransform::Of(title)->SetAnchoredPosition({top.x, y - kTitleHeight / 2});
    y -= kTitleHeight;
  }
  if (auto* group = LockedCardsGroup.Get()) engine::RectTransform::Of(group)->SetAnchoredPosition({top.x, y});
}

std::vector<OverseerScreenScrollViewCell*> OverseerScreenScrollView::UnlockedCells() const {
  return ActiveCells<OverseerScreenScrollViewCell>(UnlockedCardsGroup.Get());
}

std::vector<OverseerScreenScrollViewCellLocked*> OverseerScreenScrollView::LockedCells() const {
  return ActiveCells<OverseerScreenScrollViewCellLocked>(LockedCardsGroup.Get());
}

}  // namespace Plumvale2::OverseerService::UI
