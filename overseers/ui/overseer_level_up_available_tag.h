#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "overseers/i_overseer_level_up_service.h"
#include "overseers/ui/overseer_screen_scroll_view_cell.h"
#include "storage/i_credits.h"

namespace Plumvale2::OverseerService::UI {

// The "level up" tag of a collection card: shown exactly while the card's overseer can level up,
// checked again on every card update and every credit change.
class OverseerLevelUpAvailableTag final : public engine::Component {
 public:
  OverseerLevelUpAvailableTag(engine::GameObject* tag, OverseerScreenScrollViewCell* card,
                              std::shared_ptr<IOverseerLevelUpService> levelUpService,
                              std::shared_ptr<KorvixGames::ICredits> credits);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh(const std::string& overseerId);

  engine::Handle<engine::GameObject> overseerAvailableLevelUpCardElement;
  engine::Handle<OverseerScreenScrollViewCell> scrollViewCell;
  std::shared_ptr<IOverseerLevelUpService> levelUpService;
  std::shared_ptr<KorvixGames::ICredits> credits;
  engine::Subscription creditChanged;
  engine::Subscription cardUpdated;
};

}  // namespace Plumvale2::OverseerService::UI
