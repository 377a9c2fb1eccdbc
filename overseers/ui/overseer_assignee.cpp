/*
 * Stores the chosen id before telling the listeners, so they already read the new selection.
 */
#include "overseers/ui/overseer_assignee.h"

namespace Plumvale2::OverseerService::UI::AssignPopup {

void OverseerAssignee::SetSelectedOverseer(const std::string& id) {
  OverseerId = id;
  cardClicked.Invoke(id);
}

}  // namespace Plumvale2::OverseerService::UI::AssignPopup
