#pragma once

#include <string>

#include "startup/scene_arguments.h"

namespace Plumvale2::Gacha {

// What the "Gacha" cut-scene shows: the drawn overseer, and whether the draw was a free one.
class GachaSceneArguments : public SceneManagement::SceneArguments {
 public:
  std::string OverseerId;
  bool IsFree = false;
};

}  // namespace Plumvale2::Gacha
