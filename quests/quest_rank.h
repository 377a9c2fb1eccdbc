#pragma once

#include "quests/quest_result_entry.h"

namespace Quests {

// The current rank.
struct QuestRank {
  int PlayerRank = 0;  // 0-based
  bool IsCompleted = false;
  bool HasClaimedResults = false;
  bool HasPendingPreviousResults = false;
  QuestResultList Results;  // the rank's own results
};

}  // namespace Quests
