/*
 * Keeps the outline of the "no overseer" card in step with the shared selection: a press writes
 * this card's id to the assignee, whose event clears the outline once another id is chosen.
 */
#include "overseers/ui/overseer_assign_screen_cell_none.h"

namespace Plumvale2::OverseerService::UI::AssignPopup {

void OverseerAssignScreenCellNone::Awake() {
  assignee = gameObject()->GetComponentInParent<OverseerAssignee>(true);
  if (auto* a = assignee.Get()) cardClicked = a->OnOverseerCardClicked().Add(this, &OverseerAssignScreenCellNone::CardClickedListener);
  // Visual only: the assignee's id stays empty until a press.
  if (auto* outline = HolderOutline.Get()) outline->SetActive(true);
}

void OverseerAssignScreenCellNone::ButtonPress() {
  auto* outline = HolderOutline.Get();
  if (!outline) return;
  outline->SetActive(true);
  if (auto* a = assignee.Get()) a->SetSelectedOverseer(id);
}

void OverseerAssignScreenCellNone::CardClickedListener(const std::string& clickedId) {
  // This card's own press comes back here too, with an equal id, and keeps its outline.
  if (auto* outline = HolderOutline.Get(); outline && clickedId != id) outline->SetActive(false);
}

bool OverseerAssignScreenCellNone::OutlineShown() const {
  auto* outline = HolderOutline.Get();
  return outline && outline->ActiveSelf();
}

}  // namespace Plumvale2::OverseerService::UI::AssignPopup
