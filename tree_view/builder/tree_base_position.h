#pragma once

#include "engine/component.h"
#include "engine/vector.h"

namespace Plumvale2::Tree {

// Where the first tier's root stands, in world units.
class TreeBasePosition : public engine::Component {
 public:
  engine::Vector3 TreeBasePositionOffset;
};

}  // namespace Plumvale2::Tree
