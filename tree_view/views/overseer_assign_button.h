#pragma once

#include "engine/component.h"

namespace Plumvale2::Tree {

// Stands in for the overseer assign button on a tree top until the assign popup exists: it knows
// its tier and whether it offers to assign an overseer (an empty tier) or to switch the one there.
// Pressing it opens nothing yet.
class OverseerAssignButton : public engine::Component {
 public:
  enum class State { Assign, Switch };

  void SetAssignState() { state = State::Assign; }
  void SetSwitchState() { state = State::Switch; }
  State CurrentState() const { return state; }
  void SetTierIndex(int index) { tierIndex = index; }
  int TierIndex() const { return tierIndex; }

 private:
  State state = State::Assign;
  int tierIndex = -1;
};

}  // namespace Plumvale2::Tree
