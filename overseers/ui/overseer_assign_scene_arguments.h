#pragma once

#include "startup/scene_arguments.h"

namespace Plumvale2::OverseerService::UI::AssignPopup {

// The record of "ManagerAssignPopup": the tier whose overseer is chosen.
class OverseerAssignSceneArguments : public SceneManagement::SceneArguments {
 public:
  explicit OverseerAssignSceneArguments(int tierIndex = 0) : tierIndex(tierIndex) {}
  int tierIndex;
};

}  // namespace Plumvale2::OverseerService::UI::AssignPopup
