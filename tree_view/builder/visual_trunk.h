#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/vector.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace Plumvale2::Tree {

class VisualBranch;

// A root or trunk piece of the tree: where its branches go, where the next piece attaches, and
// its grow and idle animations.
class VisualTrunk : public engine::Component {
 public:
  // The branch views built on this piece, with the status bar made for each (same index).
  std::vector<engine::Handle<VisualBranch>> Branchs;
  std::vector<engine::Handle<engine::GameObject>> StatusBars;
  // Local positions of the branch places; a BranchsPositions on the piece adds its two.
  std::vector<engine::Vector3> branchsPositions;
  engine::Handle<engine::GameObject> connectionPosition;

  // World position of the connection point; the piece's own without one.
  engine::Vector3 ConnectionPoint() const;

  void PlayInAnimation();
  void PlayIdleAnimation();

 protected:
  void Awake() override;

 private:
  engine::Handle<engine::Animator> animator;
};

}  // namespace Plumvale2::Tree
