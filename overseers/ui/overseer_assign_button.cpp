/*
 * Two alternative button groups lead to one action: a click in either asks the scene loader for
 * the assign popup and hands it the tier index in a scene record. The owner chooses which group is
 * active and sets the tier index, which is read at the press, so a later change still counts.
 */
#include "overseers/ui/overseer_assign_button.h"

#include "engine/button.h"
#include "engine/log.h"
#include "foundation/game_services.h"
#include "overseers/ui/overseer_assign_scene_arguments.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::OverseerService::UI::AssignPopup {

OverseerAssignButton::OverseerAssignButton(engine::GameObject* switchGroup, engine::GameObject* assignGroup,
                                           std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader)
    : switchButtonGroup(switchGroup), assignButtonGroup(assignGroup), sceneLoader(std::move(sceneLoader)) {}

void OverseerAssignButton::Awake() {
  const auto bind = [this](engine::GameObject* group, engine::Subscription& click) {
    // A group that is null or holds no button leaves its subscription empty, and the other group
    // still works.
    if (auto* button = group ? group->GetComponentInChildren<engine::Button>(true) : nullptr)
      click = button->onClick.Add([this] { OpenOverseerAssignPopup(); });
  };
  bind(switchButtonGroup.Get(), switchClick);
  bind(assignButtonGroup.Get(), assignClick);
}

void OverseerAssignButton::SetSwitchState() {
  if (auto* group = switchButtonGroup.Get()) group->SetActive(true);
  if (auto* group = assignButtonGroup.Get()) group->SetActive(false);
}

void OverseerAssignButton::SetAssignState() {
  if (auto* group = switchButtonGroup.Get()) group->SetActive(false);
  if (auto* group = assignButtonGroup.Get()) group->SetActive(true);
}

void OverseerAssignButton::OpenOverseerAssignPopup() {
  // The injected loader wins; otherwise the locator is asked at each press, so a loader registered
  // after this component was made is still found.
  auto loader = sceneLoader ? sceneLoader : ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>();
  if (!loader) {
    engine::Log::Error("OverseerAssignButton: there is no ISceneLoader; the assign popup cannot open.");
    return;
  }
  // The record is stored at the request and dropped at the close, so it marks a popup under way.
  if (loader->GetSceneArguments(kSceneName) || loader->IsSceneLoaded(kSceneName)) return;
  // Additive mode keeps the current screens loaded beneath the popup.
  loader->LoadScene(kSceneName, engine::LoadMode::Additive, std::make_shared<OverseerAssignSceneArguments>(tierIndex));
}

}  // namespace Plumvale2::OverseerService::UI::AssignPopup
