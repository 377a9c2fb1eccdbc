#pragma once

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/image.h"

namespace Plumvale2::OverseerService::UI {

// On every overseer card picture: "Locked" greys the portrait out, "Unlocked" shows it as it is.
class OverseerCardImage final : public engine::Component {
 public:
  OverseerCardImage(engine::Animator* animator, engine::Image* portrait) : animator(animator), portrait(portrait) {}

  void SetLocked();
  void SetUnlocked();

 private:
  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::Image> portrait;
};

}  // namespace Plumvale2::OverseerService::UI
