#pragma once

#include <memory>

#include "engine/animator_controller.h"

namespace Plumvale2::Tree {

// The animator graphs of the tree's views, built in code and shared by every copy. Clips animate
// the child "Art" (the picture), so the object itself keeps the place and scale its owner gives.
class TreeViewAnimations {
 public:
  static constexpr float kInDuration = 0.4f;
  static constexpr float kSwayDegrees = 2;
  static constexpr float kSwayPeriod = 3;
  static constexpr float kTouchShakeDuration = 0.25f;
  static constexpr float kMoveUpDuration = 0.3f;
  static constexpr float kCollectDuration = 0.35f;
  // The event at the end of a fruit's "Collect" clip.
  static constexpr const char* kCollectEndEvent = "Destroy";

  // Branches, trunk pieces and tree tops: triggers "AnimateIn" (grow from 0), "AnimateIdle"
  // (sway), "AnimateBranchTouch" (shake) and "AnimateMoveUp" (a stretch while gliding up).
  static std::shared_ptr<const engine::AnimatorController> Branch();
  // Fruit: "Reset" (shown whole, stack hidden), "Fall" (spins), "Collect" (pop and fade, then
  // kCollectEndEvent).
  static std::shared_ptr<const engine::AnimatorController> Fruit();
  // Floating texts: the child "Content" rises and fades over `lifetime` seconds from enabling.
  static std::shared_ptr<const engine::AnimatorController> FloatingText(float lifetime);
  // The currency-added effect: trigger "In" pops "Content" in and floats it up.
  static std::shared_ptr<const engine::AnimatorController> CurrencyAdded();
};

}  // namespace Plumvale2::Tree
