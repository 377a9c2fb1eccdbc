#pragma once

#include "quests/quest_result_entry.h"

namespace Quests {

// Runs the results of claimed quests and ranks; supplied by the game. Each call runs inside a
// KorvixGames::Database::OneRequestScope with the write of the claim: a result that pays writes
// what it pays while it runs (the wallet through ICredits::SaveCredits), so a kill keeps the claim
// and its reward together or neither.
class IQuestResultManager {
 public:
  virtual ~IQuestResultManager() = default;
  virtual void ProcessQuestResults(const QuestResultList& results) = 0;
  virtual void ProcessRankResults(const QuestResultList& results) = 0;
};

}  // namespace Quests
