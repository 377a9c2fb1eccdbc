#pragma once

#include "engine/animation_event_receiver.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class GameObject;
}

namespace BreakingNews {

// What the intro's last animation events call ("LogCutsceneEnd", "ActivateTutorial"): the end
// of the cut-scene and the start of the tutorial. It sits on the intro's animator object.
class TutorialTriggerComponent : public engine::Component, public engine::IAnimationEventReceiver {
 public:
  explicit TutorialTriggerComponent(engine::GameObject* tutorialObject) : TutorialObject(tutorialObject) {}

  engine::Handle<engine::GameObject> TutorialObject;

  // Starts the game ambience and shows the tutorial, whose timeline plays.
  void ActivateTutorial();
  // Analytics event "cutscene_end".
  void LogCutsceneEnd();

  void OnAnimationEvent(const engine::AnimationEvent& event) override;
};

}  // namespace BreakingNews
