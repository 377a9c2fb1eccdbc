#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/subscription.h"

namespace Plumvale2::SceneManagement {
class ISceneLoader;
}

namespace Plumvale2::OverseerService::UI::AssignPopup {

// On a tree tier's top: "assign" while the tier has no overseer, "switch" while it has one; the
// button in either group opens "ManagerAssignPopup" for the tier. While that popup is open or
// opening a further press opens nothing, so a double tap gives one popup.
class OverseerAssignButton final : public engine::Component {
 public:
  static constexpr const char* kSceneName = "ManagerAssignPopup";

  // Null loader: the ISceneLoader of the service locator when pressed.
  OverseerAssignButton(engine::GameObject* switchButtonGroup, engine::GameObject* assignButtonGroup,
                       std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader = nullptr);

  void SetSwitchState();
  void SetAssignState();
  void SetTierIndex(int index) { tierIndex = index; }
  int TierIndex() const { return tierIndex; }
  void OpenOverseerAssignPopup();

 protected:
  void Awake() override;

 private:
  engine::Handle<engine::GameObject> switchButtonGroup, assignButtonGroup;
  std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
  int tierIndex = 0;
  engine::Subscription switchClick, assignClick;
};

}  // namespace Plumvale2::OverseerService::UI::AssignPopup
