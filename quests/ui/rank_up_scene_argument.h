#pragma once

#include <functional>

#include "startup/scene_arguments.h"

namespace Plumvale2::GameQuests {

// What the quest panel hands to "TreeRankUpPopup" and "TreeRankMaxPopup".
class RankUpSceneArgument : public SceneManagement::SceneArguments {
 public:
  // The rank about to be reached, as the player counts it (the quest rank + 1).
  int RankLevel = 0;
  // Runs the rank's results and advances the rank; the popup calls it once, on confirm.
  std::function<void()> OnClaim;
};

}  // namespace Plumvale2::GameQuests
