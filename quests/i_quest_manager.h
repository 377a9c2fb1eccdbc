#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "quests/i_quest.h"

namespace Quests {

// The quest service: the current rank's quests and the player's rank. Main thread only.
class IQuestManager {
 public:
  virtual ~IQuestManager() = default;

  // Same as disposing: the manager stops listening and is not used again.
  virtual void Reset() = 0;
  // Puts each quest back to its start.
  virtual void ResetQuests(const std::vector<std::shared_ptr<IQuest>>& quests) = 0;
  // A rank after the current one exists and has at least one quest.
  virtual bool IsNextRankAvailable() const = 0;
  // The current rank's quests; the same list object for the life of the manager.
  virtual const std::vector<std::shared_ptr<IQuest>>& Quests() const = 0;
  // The player's current rank, 0-based.
  virtual int QuestsRank() const = 0;
  // Claims the current rank: runs its results, advances the rank, loads the new rank's quests,
  // then calls `callback` when one is given. The caller checks that the rank is done.
  virtual void ProcessRankResults(std::function<void()> callback) = 0;
};

}  // namespace Quests
