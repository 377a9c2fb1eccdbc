#pragma once

#include "quests/quest_result_entry.h"

namespace Quests {

// Runs the results of claimed quests and ranks; supplied by the game.
class IQuestResultManager {
 public:
  virtual ~IQuestResultManager() = default;
  virtual void ProcessQuestResults(const QuestResultList& results) = 0;
  virtual void ProcessRankResults(const QuestResultList& results) = 0;
};

}  // namespace Quests
