#pragma once

#include "quests/quest_result_entry.h"
#include "quests/quests_config.h"

namespace Quests {

// One configured rank: its quests and its own results, run when the rank is claimed.
struct RankEntry {
  QuestsConfig Quests;
  QuestResultList QuestResults;
};

}  // namespace Quests
