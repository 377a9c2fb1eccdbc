/*
 * Runs the invitation from its scene record to the unloading of its scene. Start connects the
 * buttons and the back key, and every way out ends in ClosePopup, directly or through the "Out"
 * animation. Two flags keep the order: `decided` stops further clicks, and `closing` makes the
 * unload happen once.
 */
#include "features/survey/survey_popup.h"

#include <utility>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "features/survey/survey_popup_arguments.h"
#include "startup/back_key_action.h"
#include "startup/i_back_key_service.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::Survey {

namespace {
constexpr const char* kTag = "[SurveyPopup] ";
}

SurveyPopup::SurveyPopup(engine::Button* closeButton, engine::Button* okButton, engine::Animator* animator,
                         Services services)
    : closeButton(closeButton), okButton(okButton), animator(animator), services(std::move(services)) {}

SurveyPopup::~SurveyPopup() = default;

void SurveyPopup::Start() {
  sceneName = gameObject()->GetScene()->Name();
  if (auto* b = closeButton.Get()) clicks.push_back(b->onClick.Add([this] { OnClickClose(); }));
  if (auto* b = okButton.Get()) clicks.push_back(b->onClick.Add([this] { OnClickOk(); }));
  if (!services.sceneLoader) {
    engine::Log::Error(std::string(kTag) + "no ISceneLoader; the popup cannot read its record or close");
    return;
  }
  sceneArguments = services.sceneLoader->GetSceneArgumentsAs<SurveyPopupArguments>(sceneName);
  if (!sceneArguments) {
    engine::Log::Error(std::string(kTag) + "opened without its SurveyPopupArguments; closing");
    // Closes before the back key is registered, so there is nothing to take back.
    ClosePopup();
    return;
  }
  if (services.backKeyService) {
    services.backKeyService->RegisterEvent(BackKeyAction::Bind(this, &SurveyPopup::ClosePopup), backKeyDelay);
    backKeyRegistered = true;
  }
}

void SurveyPopup::OnDestroy() {
  UnregisterBackKey();
  clicks.clear();
  // The record is shared and may outlive the popup; clearing the handler lets go of what it
  // captured.
  if (sceneArguments) sceneArguments->OnOpenSurvey = nullptr;
}

void SurveyPopup::OnClickOk() {
  if (decided || closing) return;
  decided = true;
  if (sceneArguments && sceneArguments->OnOpenSurvey) {
    // A copy: the handler may replace the record's.
    const auto open = sceneArguments->OnOpenSurvey;
    // Runs while this scene is still loaded; the unload follows.
    open();
  }
  ClosePopup();
}

void SurveyPopup::OnClickClose() {
  if (decided || closing) return;
  decided = true;
  if (auto* a = animator.Get()) {
    // `closing` stays false here, so the clip's event, or the back key during the exit, can still
    // get through ClosePopup.
    a->SetTrigger(kOutTrigger);
  } else {
    ClosePopup();
  }
}

void SurveyPopup::ClosePopup() {
  if (closing) return;
  closing = true;
  decided = true;
  UnregisterBackKey();
  if (services.sceneLoader) services.sceneLoader->UnloadScene(sceneName);
}

void SurveyPopup::OnAnimationEvent(const engine::AnimationEvent& event) {
  if (event.name == kClosePopupEvent) ClosePopup();
}

void SurveyPopup::UnregisterBackKey() {
  if (!backKeyRegistered) return;
  backKeyRegistered = false;
  // Binds the same object and method again instead of keeping the first action, so both must match
  // the registration in Start.
  services.backKeyService->UnregisterEvent(BackKeyAction::Bind(this, &SurveyPopup::ClosePopup));
}

}  // namespace Plumvale2::Survey
