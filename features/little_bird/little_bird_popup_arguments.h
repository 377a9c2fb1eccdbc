#pragma once

#include "startup/scene_arguments.h"

namespace Plumvale2::LittleBird {

// The record the tapped bird hands to "AdBirdPopup": which reward it carried.
class LittleBirdPopupArguments final : public SceneManagement::SceneArguments {
 public:
  explicit LittleBirdPopupArguments(bool isHc = false) : isHc(isHc) {}
  bool isHc = false;
};

}  // namespace Plumvale2::LittleBird
