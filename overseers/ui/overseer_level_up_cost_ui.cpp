/*
 * Lays out the cost of an overseer's next level from its current level row. Setup can run again
 * after each level-up, since it first brings the number of fruit cells in line with the row and
 * then refills them all.
 */
#include "overseers/ui/overseer_level_up_cost_ui.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

std::vector<Landmarks::UI::FruitCostUI*> OverseerLevelUpCostUI::Cells() const {
  std::vector<Landmarks::UI::FruitCostUI*> cells;
  engine::GameObject* group = parentGroup.Get();
  if (!group) return cells;
  for (auto* child : group->Children()) {
    // A cell destroyed by an earlier Setup can still be among the children; counting it would give
    // a cost to a cell about to vanish.
    if (!child->ActiveSelf() || child->IsDestroyPending()) continue;
    if (auto* cell = child->GetComponent<Landmarks::UI::FruitCostUI>()) cells.push_back(cell);
  }
  return cells;
}

void OverseerLevelUpCostUI::Setup(const OverseerInfo& overseer) {
  const auto* row = overseer.CurrentLevelData();
  if (!row) return;
  auto cells = Cells();
  const std::size_t wanted = row->FruitCosts.size();
  // With three cells and two fruits the last cell goes; with four fruits one copy is added below.
  while (cells.size() > wanted) {
    engine::Object::Destroy(cells.back()->gameObject());
    cells.pop_back();
  }
  while (cells.size() < wanted) {
    engine::GameObject* copy = engine::Templates::Instantiate(fruitCostUIPrefab, parentGroup.Get());
    auto* cell = copy ? copy->GetComponent<Landmarks::UI::FruitCostUI>() : nullptr;
    if (!cell) {
      engine::Log::Error("OverseerLevelUpCostUI: the template \"" + fruitCostUIPrefab + "\" makes no fruit cost cell.");
      if (copy) engine::Object::Destroy(copy);
      // Trying again would loop forever, as the count would not grow. The cells that exist are
      // still filled.
      break;
    }
    cells.push_back(cell);
  }
  for (std::size_t i = 0; i < cells.size(); ++i)
    cells[i]->Setup(row->FruitCosts[i].FruitId, row->FruitCosts[i].Quantity);

  if (auto* tokens = overseerCostUI.Get()) {
    const bool costsTokens = row->TokenCost > 0;
    // Activated before its Setup because the token widget subscribes to the record only while
    // active and enabled.
    tokens->gameObject()->SetActive(costsTokens);
    if (costsTokens) tokens->Setup(overseer.Id(), row->TokenCost);
  }
}

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
