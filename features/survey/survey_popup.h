#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation_event_receiver.h"
#include "engine/animator.h"
#include "engine/button.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/subscription.h"

namespace Plumvale2 {
class IBackKeyService;
}
namespace Plumvale2::SceneManagement {
class ISceneLoader;
}

namespace Plumvale2::Survey {

class SurveyPopupArguments;

// View of "SurveyPopup", the invitation: OK hands over to the record's OnOpenSurvey and closes;
// the close button plays "Out", whose end ("ClosePopup") closes; the back key closes at once.
// It reads its record and unloads by its own scene's name; without a record it logs and closes.
// The first choice wins: nothing answers after it.
class SurveyPopup final : public engine::Component, public engine::IAnimationEventReceiver {
 public:
  static constexpr float backKeyDelay = 0.5f;
  static constexpr const char* kOutTrigger = "Out";
  static constexpr const char* kClosePopupEvent = "ClosePopup";

  struct Services {
    std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
    std::shared_ptr<IBackKeyService> backKeyService;
  };

  SurveyPopup(engine::Button* closeButton, engine::Button* okButton, engine::Animator* animator, Services services);
  ~SurveyPopup() override;

  void OnClickOk();
  // Only the first call counts.
  void ClosePopup();
  void OnAnimationEvent(const engine::AnimationEvent& event) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnClickClose();
  void UnregisterBackKey();

  engine::Handle<engine::Button> closeButton;
  engine::Handle<engine::Button> okButton;
  engine::Handle<engine::Animator> animator;
  Services services;
  std::shared_ptr<SurveyPopupArguments> sceneArguments;
  std::string sceneName;
  std::vector<engine::Subscription> clicks;
  bool backKeyRegistered = false;
  // A choice was made (OK, or the close button whose exit is playing).
  bool decided = false;
  bool closing = false;
};

}  // namespace Plumvale2::Survey
