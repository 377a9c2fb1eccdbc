#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"

namespace Plumvale2::Tree {

class OverseerAssignButton;

// The picture on a tree top's plinth: the overseer working on that tier, or the empty place
// (OverseerId empty) that offers to assign one. Its button is the assign button.
class OverseerAllocatedImage : public engine::Component {
 public:
  std::string OverseerId;
  engine::Handle<OverseerAssignButton> assignButton;
};

}  // namespace Plumvale2::Tree
