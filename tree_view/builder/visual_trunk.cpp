/*
 * Gives a tree piece its branch places, its connection point and its animation triggers. Awake
 * prepares the lists and looks up the animator that the two play methods use.
 */
#include "tree_view/builder/visual_trunk.h"

#include "engine/animator.h"
#include "engine/game_object.h"
#include "tree_view/builder/branchs_positions.h"

namespace Plumvale2::Tree {

// Positions already in the list keep their indexes; the lower and then the higher offset are
// appended behind them.
void VisualTrunk::Awake() {
  Branchs.clear();
  StatusBars.clear();
  if (const auto* offsets = gameObject()->GetComponent<BranchsPositions>()) {
    branchsPositions.push_back(offsets->LowerBranchPositionOffset);
    branchsPositions.push_back(offsets->HigherBranchPositionOffset);
  }
  animator = gameObject()->GetComponent<engine::Animator>();
}

engine::Vector3 VisualTrunk::ConnectionPoint() const {
  const engine::GameObject* point = connectionPosition.Get();
  return point != nullptr ? point->GetTransform().Position() : gameObject()->GetTransform().Position();
}

// A piece without an animator ignores the call.
void VisualTrunk::PlayInAnimation() {
  if (auto* a = animator.Get()) a->SetTrigger("AnimateIn");
}

void VisualTrunk::PlayIdleAnimation() {
  if (auto* a = animator.Get()) a->SetTrigger("AnimateIdle");
}

}  // namespace Plumvale2::Tree
