/*
 * Runs the assign popup from opening to closing. Awake takes the tier from the loader's scene
 * record, Start registers the back key, and the confirm path writes the chosen card's id into the
 * tree allocation. Confirm, the collection link, the back key and the animation event all end in
 * ClosePopup, whose flag lets the unload be requested once.
 */
#include "overseers/ui/overseer_assign_popup.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "foundation/events/ui_events.h"
#include "foundation/i_ui_mediator.h"
#include "overseers/overseer_analytics.h"
#include "overseers/ui/overseer_assign_button.h"
#include "overseers/ui/overseer_assign_scene_arguments.h"
#include "startup/i_back_key_service.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::OverseerService::UI::AssignPopup {

OverseerAssignPopup::OverseerAssignPopup(std::shared_ptr<IOverseerService> overseerService,
                                         std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader,
                                         std::shared_ptr<IBackKeyService> backKey,
                                         std::shared_ptr<UIService::IUIMediator> uiMediator)
    : overseerService(std::move(overseerService)),
      sceneLoader(std::move(sceneLoader)),
      backKey(std::move(backKey)),
      uiMediator(std::move(uiMediator)) {}

void OverseerAssignPopup::Awake() {
  // The name is the key for both the record lookup here and the unload in ClosePopup, so the two
  // must agree.
  sceneName = gameObject()->GetScene() ? gameObject()->GetScene()->Name() : OverseerAssignButton::kSceneName;
  const auto args = sceneLoader ? sceneLoader->GetSceneArgumentsAs<OverseerAssignSceneArguments>(sceneName) : nullptr;
  // Covers the record and the service together, so code behind this flag may use overseerService
  // without a null check.
  hasRecord = args && overseerService;
  if (!hasRecord) return;
  tierIndex = args->tierIndex;
  if (const auto analytics = overseerService->OverseerAnalytics()) analytics->LogOverseerAssignPopupOpened(tierIndex);
}

void OverseerAssignPopup::Start() {
  if (!hasRecord) {
    engine::Log::Error(sceneName + ": opened without its OverseerAssignSceneArguments (or without the overseer service); "
                                   "the popup closes.");
    ClosePopup();
    return;
  }
  if (backKey) {
    // The bound action is kept because the same one must be handed back to UnregisterEvent.
    closeAction = BackKeyAction::Bind(this, &OverseerAssignPopup::ClosePopup);
    backKey->RegisterEvent(closeAction, kBackKeyDelay);
  }
}

void OverseerAssignPopup::OnDestroy() {
  // Serves a scene destroyed without ClosePopup; after ClosePopup the action is empty, so nothing
  // is unregistered twice.
  if (backKey && closeAction) backKey->UnregisterEvent(closeAction);
  closeAction = {};
}

void OverseerAssignPopup::ClosePopup() {
  if (closing) return;
  closing = true;
  if (backKey && closeAction) backKey->UnregisterEvent(closeAction);
  closeAction = {};
  if (!sceneLoader) {
    engine::Log::Error(sceneName + ": no ISceneLoader is registered; the popup cannot close.");
    return;
  }
  sceneLoader->UnloadScene(sceneName);
}

void OverseerAssignPopup::AssignSelectedOverseer() {
  if (closing || !hasRecord) return;
  auto* assignee = gameObject()->GetComponentInParent<OverseerAssignee>(true);
  // An empty id means no card was pressed, so the popup stays open; that differs from "None",
  // which is a real choice and empties the tier.
  if (!assignee || assignee->OverseerId.empty()) return;
  const auto allocation = overseerService->OverseerTreeAllocation();
  if (assignee->OverseerId == OverseerAssignee::kNoneId) {
    allocation->RemoveEquippedOverseer(tierIndex);
  } else {
    allocation->EquipOverseer(assignee->OverseerId, tierIndex);
  }
  ClosePopup();
}

void OverseerAssignPopup::OpenCollectionScreen() {
  if (closing) return;
  if (uiMediator) uiMediator->DispatchEvent<UIService::Events::OpenOverseerCollectionUIEvent>();
  ClosePopup();
}

void OverseerAssignPopup::OnAnimationEvent(const engine::AnimationEvent& event) {
  if (event.name == "ClosePopup") ClosePopup();
}

}  // namespace Plumvale2::OverseerService::UI::AssignPopup
