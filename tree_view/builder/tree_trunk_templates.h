#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animator_controller.h"

namespace Plumvale2::Tree {

// The templates of the tree's bark pieces, registered in the current runtime under the names the
// data uses: each tier's root ("Tier{n}_Root") and each stage's trunk piece
// ("Tier{n}_Stage{m}_Trunk"). A piece stands on its bottom centre; its branch places and the joint
// where the next piece attaches are the points data/Sprites/README.md gives for its picture.
class TrunkTemplates {
 public:
  static constexpr float kInDuration = 0.4f;
  // Draw order of the bark, under the branches and the tree top.
  static constexpr int kRootOrder = 4;
  static constexpr int kTrunkOrder = 5;

  static void Register();
  // Every name Register() registers.
  static std::vector<std::string> Names();
  // "AnimateIn" grows the picture (child "Art") from nothing in kInDuration; "AnimateIdle" holds
  // it still, so the joints of stacked pieces stay closed.
  static std::shared_ptr<const engine::AnimatorController> Piece();
};

}  // namespace Plumvale2::Tree
