#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "overseers/overseer_info.h"
#include "overseers/ui/fruit_cost_ui.h"
#include "overseers/ui/overseer_cost_ui.h"

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

// The cost of the next level: one fruit cell per fruit of the current row (cells kept, added
// from `fruitCostUIPrefab` or destroyed from the end) and the token widget, hidden when the row
// costs no token.
class OverseerLevelUpCostUI final : public engine::Component {
 public:
  OverseerLevelUpCostUI(std::string fruitCostUIPrefab, Landmarks::UI::OverseerCostUI* overseerCostUI,
                        engine::GameObject* parentGroup)
      : fruitCostUIPrefab(std::move(fruitCostUIPrefab)), overseerCostUI(overseerCostUI), parentGroup(parentGroup) {}

  // The overseer must be below MaxLevel (its row has costs).
  void Setup(const OverseerInfo& overseer);

  // The fruit cells in place, in order.
  std::vector<Landmarks::UI::FruitCostUI*> Cells() const;

 private:
  std::string fruitCostUIPrefab;
  engine::Handle<Landmarks::UI::OverseerCostUI> overseerCostUI;
  engine::Handle<engine::GameObject> parentGroup;
};

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
