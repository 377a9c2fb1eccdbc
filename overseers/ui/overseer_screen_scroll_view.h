#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "overseers/i_overseer_collection.h"
#include "overseers/ui/overseer_screen_scroll_view_cell.h"
#include "overseers/ui/overseer_screen_scroll_view_cell_locked.h"

namespace Plumvale2::OverseerService::UI {

// The collection's two lists: the unlocked overseers' cards, then the locked ones under their
// title. Cards are reused between set-ups; only their number follows the collection.
class OverseerScreenScrollView final : public engine::Component {
 public:
  // Sized so that all the overseers, over both lists, fit between the HUD's bars without a
  // scroll (OverseerScreenBuilder checks the worst case); cards keep the card's 400:520 shape.
  static constexpr int kColumns = 4;
  static constexpr float kCellWidth = 228;
  static constexpr float kCellHeight = kCellWidth * 520 / 400;
  static constexpr float kColumnSpacing = 28;
  static constexpr float kRowSpacing = 14;
  static constexpr float kTitleHeight = 64;
  // Each card is named after its overseer, for the harness: "OverseerCard_<id>".
  static constexpr const char* kCardPrefix = "OverseerCard_";
  static constexpr const char* kLockedCardPrefix = "OverseerLockedCard_";

  struct Wiring {
    engine::GameObject* UnlockedCardsGroup = nullptr;
    engine::GameObject* LockedCardsGroup = nullptr;
    engine::GameObject* TitleLocked = nullptr;
    // Templates carrying OverseerScreenScrollViewCell and OverseerScreenScrollViewCellLocked.
    std::string unlockedCellPrefab;
    std::string lockedCellPrefab;
  };

  OverseerScreenScrollView(Wiring wiring, std::shared_ptr<IOverseerCollection> collection);

  // Unlocked: ascending by GenerateOrderByString in the culture-aware text order, ties in the
  // collection's order. Locked: by id, descending in the same order.
  static std::vector<std::string> UnlockedOrder(const IOverseerCollection& collection);
  static std::vector<std::string> LockedOrder(const IOverseerCollection& collection);

  // Rebinds both lists to the collection as it is now.
  void Setup();

  std::vector<OverseerScreenScrollViewCell*> UnlockedCells() const;
  std::vector<OverseerScreenScrollViewCellLocked*> LockedCells() const;

 private:
  template <class Cell>
  std::vector<Cell*> InstantiateOverseerCells(engine::GameObject* group, const std::string& prefab, std::size_t count);
  void Arrange(std::size_t unlockedCount);

  engine::Handle<engine::GameObject> UnlockedCardsGroup, LockedCardsGroup, TitleLocked;
  std::string unlockedCellPrefab, lockedCellPrefab;
  std::shared_ptr<IOverseerCollection> collection;
};

}  // namespace Plumvale2::OverseerService::UI
