/*
 * Builds the assign popup's card grid once, in Start. The tier index comes from the popup's scene
 * record, ListOrder turns the collection and the tree allocation into ids with a placement, and
 * Place lays out one template copy per entry. The placement then picks the tag and label of each
 * card. Cards are held by handle, so Cards() returns just those that still exist.
 */
#include "overseers/ui/overseer_assign_scroll_view.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/templates.h"
#include "localization/text_localize.h"
#include "overseers/overseer_rarity.h"
#include "overseers/ui/overseer_assign_button.h"
#include "overseers/ui/overseer_assign_scene_arguments.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::OverseerService::UI::AssignPopup {

OverseerAssignScrollView::OverseerAssignScrollView(Wiring wiring, std::shared_ptr<IOverseerService> overseerService,
                                                   std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader)
    : UnlockedCardsGroup(wiring.UnlockedCardsGroup),
      noneCellPrefab(std::move(wiring.noneCellPrefab)),
      assignCellPrefab(std::move(wiring.assignCellPrefab)),
      overseerService(std::move(overseerService)),
      sceneLoader(std::move(sceneLoader)) {}

std::vector<OverseerAssignScrollView::Entry> OverseerAssignScrollView::ListOrder(const IOverseerService& service,
                                                                                 int tierIndex) {
  const auto collection = service.OverseerCollection();
  const auto allocation = service.OverseerTreeAllocation();
  std::vector<const OverseerInfo*> unlocked;
  for (const auto& [id, info] : *collection)
    if (info->Unlocked()) unlocked.push_back(info.get());
  OverseerRarity::SortByRarity(unlocked);
  std::vector<std::string> ids;
  for (const auto* info : unlocked) ids.push_back(info->Id());

  std::vector<Entry> order;
  // Moves an id out of the remaining list and tells whether it was there. This lists each overseer
  // once and skips an equipped id that is not unlocked.
  const auto take = [&ids](const std::string& id) {
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end()) return false;
    ids.erase(it);
    return true;
  };
  // With a, b, c, d unlocked in that order, a on this tier and c on another, the result is a +1, c
  // -1, b 0, d 0.
  std::vector<std::string> equipped = allocation->GetAllEquippedOverseers();
  if (const auto own = allocation->GetEquippedOverseerAt(tierIndex)) {
    std::erase(equipped, own->Id());
    if (take(own->Id())) order.push_back({own->Id(), +1});
  }
  for (const auto& id : equipped)
    if (take(id)) order.push_back({id, -1});
  // What is left sits on no tier and keeps the rarity order from the sort above.
  for (const auto& id : ids) order.push_back({id, 0});
  return order;
}

engine::GameObject* OverseerAssignScrollView::Place(const std::string& prefab, std::size_t index) {
  engine::GameObject* group = UnlockedCardsGroup.Get();
  engine::GameObject* copy = group ? engine::Templates::Instantiate(prefab, group) : nullptr;
  if (!copy) return nullptr;
  const auto column = static_cast<float>(index % kColumns);
  const auto row = static_cast<float>(index / kColumns);
  // Columns spread evenly around x = 0 and rows go down from y = 0, with half a cell height added
  // to reach the card's middle. Index 5 is column 1, row 1: x = (1 - 1.5) * 240 = -120 and y =
  // -306 - 143 = -449.
  engine::RectTransform::Of(copy)->SetAnchoredPosition(
      {(column - (kColumns - 1) / 2.0f) * (kCellWidth + kSpacing), -row * (kCellHeight + kSpacing) - kCellHeight / 2});
  return copy;
}

void OverseerAssignScrollView::Start() {
  const auto args = sceneLoader ? sceneLoader->GetSceneArgumentsAs<OverseerAssignSceneArguments>(
                                      OverseerAssignButton::kSceneName)
                                : nullptr;
  // The popup itself reports a missing record and closes.
  if (!args || !overseerService) return;
  tierIndex = args->tierIndex;
  noneCell = Place(noneCellPrefab, 0);
  const auto order = ListOrder(*overseerService, tierIndex);
  for (std::size_t i = 0; i < order.size(); ++i) {
    // Slot 0 belongs to the none card, so entry i goes to slot i + 1.
    engine::GameObject* copy = Place(assignCellPrefab, i + 1);
    auto* cell = copy ? copy->GetComponentInChildren<OverseerScreenScrollViewCell>(true) : nullptr;
    if (!cell) {
      engine::Log::Error("OverseerAssignScrollView: the template \"" + assignCellPrefab + "\" gives no card.");
      // All entries use the same template, so the remaining ones are not tried.
      break;
    }
    cell->gameObject()->SetName(kCardPrefix + order[i].id);
    cell->SetOverseer(order[i].id);
    if (order[i].placement > 0) cell->SetAssignTag();
    if (order[i].placement < 0) cell->SetOnTreeTag();
    if (order[i].placement != 0) ShowTagLabel(*copy, order[i].placement > 0 ? kAssignedTagKey : kOnTreeTagKey);
    cards.emplace_back(cell);
  }
}

void OverseerAssignScrollView::ShowTagLabel(engine::GameObject& item, const char* key) {
  for (engine::GameObject* child : item.Children()) {
    // Searches depth first at any level below the item; a matching child is switched on and not
    // searched further.
    if (child->Name() != kTagLabel) {
      ShowTagLabel(*child, key);
      continue;
    }
    if (auto* label = child->GetComponentInChildren<KorvixGames::VellumLocalization::UI::TextLocalize>(true))
      label->SetKey(key);
    child->SetActive(true);
  }
}

std::vector<OverseerScreenScrollViewCell*> OverseerAssignScrollView::Cards() const {
  std::vector<OverseerScreenScrollViewCell*> live;
  for (const auto& card : cards)
    if (card) live.push_back(card.Get());
  return live;
}

}  // namespace Plumvale2::OverseerService::UI::AssignPopup
