#pragma once

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace Plumvale2::OverseerService::UI::AssignPopup {

// On the assign list's card template: puts the card in its popup look ("PopupAssign").
class OverseerScrollViewAssignState final : public engine::Component {
 public:
  explicit OverseerScrollViewAssignState(engine::Animator* cardStateAnimator) : CardStateAnimator(cardStateAnimator) {}

 protected:
  void Awake() override {
    if (auto* animator = CardStateAnimator.Get()) animator->SetTrigger("PopupAssign");
  }

 private:
  engine::Handle<engine::Animator> CardStateAnimator;
};

}  // namespace Plumvale2::OverseerService::UI::AssignPopup
