#pragma once

#include "quests/i_quest_result.h"

namespace Plumvale2::GameQuests::QuestResults {

// A result that does nothing.
class DefaultQuestResult : public Quests::IQuestResult {
 public:
  void Activate(const Quests::QuestResultEntry&) override {}
};

}  // namespace Plumvale2::GameQuests::QuestResults
