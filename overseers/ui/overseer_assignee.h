#pragma once

#include <string>

#include "engine/component.h"
#include "engine/event.h"

namespace Plumvale2::OverseerService::UI::AssignPopup {

// The assign popup's selection, on a parent of all its cards: the chosen card's overseer id
// ("None" for the none card, empty until a card is chosen), and who was chosen last.
class OverseerAssignee final : public engine::Component {
 public:
  static constexpr const char* kNoneId = "None";

  std::string OverseerId;

  void SetSelectedOverseer(const std::string& id);
  engine::EventView<const std::string&>& OnOverseerCardClicked() { return cardClicked; }

 private:
  engine::Event<const std::string&> cardClicked;
};

}  // namespace Plumvale2::OverseerService::UI::AssignPopup
