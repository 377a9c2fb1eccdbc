#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "overseers/i_overseer_service.h"
#include "overseers/ui/overseer_screen_scroll_view_cell.h"

namespace Plumvale2::SceneManagement {
class ISceneLoader;
}

namespace Plumvale2::OverseerService::UI::AssignPopup {

// The assign popup's list, made fresh at each opening: the none card, the tier's own overseer
// (tag "Assigned"), the overseers on other tiers (tag "OnTree", by tier), then the free ones by
// rarity and id.
class OverseerAssignScrollView final : public engine::Component {
 public:
  static constexpr int kColumns = 4;
  static constexpr float kCellWidth = 220;
  static constexpr float kCellHeight = 286;
  static constexpr float kSpacing = 20;
  // Each card is named after its overseer, for the harness: "AssignCard_<id>".
  static constexpr const char* kCardPrefix = "AssignCard_";
  // A localized label under a card, shown with the card's tag ("Assigned", "OnTree").
  static constexpr const char* kTagLabel = "AssignCardTagLabel";
  static constexpr const char* kAssignedTagKey = "assign_popup_assigned_tag";
  static constexpr const char* kOnTreeTagKey = "assign_popup_on_tree_tag";

  struct Wiring {
    engine::GameObject* UnlockedCardsGroup = nullptr;
    std::string noneCellPrefab;
    std::string assignCellPrefab;
  };

  OverseerAssignScrollView(Wiring wiring, std::shared_ptr<IOverseerService> overseerService,
                           std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader);

  // The overseer ids in list order (the none card comes before them) and, beside each, whether
  // it sits on this tier (+1), on another (-1) or on none (0).
  struct Entry {
    std::string id;
    int placement;
  };
  static std::vector<Entry> ListOrder(const IOverseerService& service, int tierIndex);

  std::vector<OverseerScreenScrollViewCell*> Cards() const;

 protected:
  void Start() override;

 private:
  engine::GameObject* Place(const std::string& prefab, std::size_t index);
  static void ShowTagLabel(engine::GameObject& item, const char* key);

  engine::Handle<engine::GameObject> UnlockedCardsGroup;
  std::string noneCellPrefab, assignCellPrefab;
  std::shared_ptr<IOverseerService> overseerService;
  std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
  engine::Handle<engine::GameObject> noneCell;
  std::vector<engine::Handle<OverseerScreenScrollViewCell>> cards;
  int tierIndex = 0;
};

}  // namespace Plumvale2::OverseerService::UI::AssignPopup
