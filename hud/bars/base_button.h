#pragma once

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace Plumvale2::Hud {

// A button whose animator starts in its disabled look when StartDisabled is set.
class BaseButton : public engine::Component {
 public:
  static constexpr const char* Disabled = "Disabled";  // ButtonAnimations.Disabled

  BaseButton(engine::Animator* animator, bool startDisabled) : Animator(animator), StartDisabled(startDisabled) {}

 protected:
  void Start() override;

 private:
  engine::Handle<engine::Animator> Animator;
  bool StartDisabled;
};

}  // namespace Plumvale2::Hud
