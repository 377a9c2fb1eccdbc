#pragma once

#include <memory>

namespace Quests::Persistence {

// The shared run-time holder of the player's current quest rank: the quest persistence writes
// it on every load and rank advance; the top HUD and the landmarks screen read it. Main thread.
class QuestsRankScriptableObject {
 public:
  // The one instance of the asset "QuestsRankScriptableObject" in this process.
  static std::shared_ptr<QuestsRankScriptableObject> Shared();

  int RankLevel = 0;
};

}  // namespace Quests::Persistence
