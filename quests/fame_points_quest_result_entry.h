#pragma once

#include "quests/quest_result_entry.h"

namespace Plumvale2::GameQuests::QuestResults {

// The payload of a "FamePoints" result: the fame points it pays.
class FamePointsQuestResultEntry : public Quests::QuestResultEntry {
 public:
  double FamePointsAmount = 0;
};

}  // namespace Plumvale2::GameQuests::QuestResults
