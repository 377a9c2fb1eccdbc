#pragma once

#include "engine/component.h"
#include "engine/vector.h"

namespace Plumvale2::Tree {

// The two branch places of a trunk piece that its picture adds to the piece's own list (local
// positions, appended lower then higher when the piece is created).
class BranchsPositions : public engine::Component {
 public:
  engine::Vector3 LowerBranchPositionOffset;
  engine::Vector3 HigherBranchPositionOffset;
};

}  // namespace Plumvale2::Tree
