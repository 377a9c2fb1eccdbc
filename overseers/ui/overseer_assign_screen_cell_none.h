/*
 * Declares the list card that stands for leaving a tier without an overseer; it exchanges the
 * selection with the other cards through the shared OverseerAssignee above it.
 */
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "overseers/ui/overseer_assignee.h"

namespace Plumvale2::OverseerService::UI::AssignPopup {

// The assign list's "no overseer" card. It starts outlined, as the visible choice.
class OverseerAssignScreenCellNone final : public engine::Component {
 public:
  explicit OverseerAssignScreenCellNone(engine::GameObject* holderOutline) : HolderOutline(holderOutline) {}

  void ButtonPress();
  bool OutlineShown() const;

 protected:
  void Awake() override;

 private:
  void CardClickedListener(const std::string& clickedId);

  engine::Handle<engine::GameObject> HolderOutline;
  // Must stay equal to the id the popup compares with when it empties the tier.
  std::string id = OverseerAssignee::kNoneId;
  engine::Handle<OverseerAssignee> assignee;
  engine::Subscription cardClicked;
};

}  // namespace Plumvale2::OverseerService::UI::AssignPopup
