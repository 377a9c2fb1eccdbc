#pragma once

#include <memory>
#include <string>

#include "engine/animation_event_receiver.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "overseers/i_overseer_service.h"
#include "overseers/ui/overseer_assignee.h"
#include "startup/back_key_action.h"

namespace Plumvale2 {
class IBackKeyService;
}
namespace Plumvale2::SceneManagement {
class ISceneLoader;
}
namespace Plumvale2::UIService {
class IUIMediator;
}

namespace Plumvale2::OverseerService::UI::AssignPopup {

// "ManagerAssignPopup": reads its tier, reports the opening ("overseer_assign_popup"), equips the
// chosen card's overseer on confirm, and links to the collection. Without its record it logs an
// error and closes. The back key closes it while it is open.
class OverseerAssignPopup final : public engine::Component, public engine::IAnimationEventReceiver {
 public:
  static constexpr float kBackKeyDelay = 0.5f;

  OverseerAssignPopup(std::shared_ptr<IOverseerService> overseerService,
                      std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader,
                      std::shared_ptr<IBackKeyService> backKey, std::shared_ptr<UIService::IUIMediator> uiMediator);

  void ClosePopup();
  // Nothing changes before a card is chosen. With a choice it equips (or empties the tier) and
  // closes the popup.
  void AssignSelectedOverseer();
  // Asks the bottom bar for the collection, and closes the popup.
  void OpenCollectionScreen();
  void OnAnimationEvent(const engine::AnimationEvent& event) override;

  int TierIndex() const { return tierIndex; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<IOverseerService> overseerService;
  std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
  std::shared_ptr<IBackKeyService> backKey;
  std::shared_ptr<UIService::IUIMediator> uiMediator;
  std::string sceneName;
  int tierIndex = -1;
  bool hasRecord = false;
  bool closing = false;
  BackKeyAction closeAction;
};

}  // namespace Plumvale2::OverseerService::UI::AssignPopup
