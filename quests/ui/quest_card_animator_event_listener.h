#pragma once

#include "engine/animation_event_receiver.h"
#include "engine/component.h"
#include "engine/event.h"

namespace Plumvale2::GameQuests::UI {

// Sits beside a quest card's animator: the card's exit clip ends in the event "SetAnimationEnd",
// which raises OnAnimationFinished.
class QuestCardAnimatorEventListener final : public engine::Component, public engine::IAnimationEventReceiver {
 public:
  static constexpr const char* kAnimationEndEvent = "SetAnimationEnd";

  engine::EventView<>& OnAnimationFinished() { return onAnimationFinished; }
  void SetAnimationEnd() { onAnimationFinished.Invoke(); }

  void OnAnimationEvent(const engine::AnimationEvent& event) override {
    if (event.name == kAnimationEndEvent) SetAnimationEnd();
  }

 private:
  engine::Event<> onAnimationFinished;
};

}  // namespace Plumvale2::GameQuests::UI
