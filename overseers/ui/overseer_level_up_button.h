#pragma once

#include <memory>
#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "overseers/i_overseer_collection.h"
#include "overseers/i_overseer_level_up_service.h"
#include "storage/i_credits.h"

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

// A level-up button: pressable exactly while the level-up is affordable, checked at most once a
// frame after a credit or the overseer changed; a press levels up once.
class OverseerLevelUpButton final : public engine::Component {
 public:
  OverseerLevelUpButton(std::shared_ptr<KorvixGames::ICredits> credits,
                        std::shared_ptr<IOverseerLevelUpService> levelUpService,
                        std::shared_ptr<IOverseerCollection> collection, engine::Button* button);

  // Binds the button to the overseer. Throws std::logic_error "Button should not be setup a second
  // time" when called again.
  void Setup(const std::string& overseerId);
  void Refresh();
  bool IsSetUp() const { return alreadySetup; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Press();

  std::shared_ptr<KorvixGames::ICredits> credits;
  std::shared_ptr<IOverseerLevelUpService> levelUpService;
  std::shared_ptr<IOverseerCollection> collection;
  engine::Handle<engine::Button> button;
  std::shared_ptr<OverseerInfo> overseerInfo;
  bool isButtonStateDirty = false;
  bool alreadySetup = false;
  engine::Subscription creditChanged;
  engine::Subscription recordUpdated;
  engine::Subscription click;
};

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
