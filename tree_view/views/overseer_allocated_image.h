#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"

namespace Plumvale2::OverseerService::UI::AssignPopup {
class OverseerAssignButton;
}

namespace Plumvale2::Tree {

// The picture on a tree top's plinth: the overseer working on that tier, or the empty place
// (OverseerId empty) that offers to assign one. Its button is the assign button, pressed through
// a world-space canvas of the image's own, which it keeps seen through the main camera.
class OverseerAllocatedImage : public engine::Component {
 public:
  std::string OverseerId;
  engine::Handle<OverseerService::UI::AssignPopup::OverseerAssignButton> assignButton;

 protected:
  void LateUpdate() override;
};

}  // namespace Plumvale2::Tree
