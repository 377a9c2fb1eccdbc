#pragma once

#include "quests/quest_result_entry.h"

namespace Quests {

// One result handler of the game.
class IQuestResult {
 public:
  virtual ~IQuestResult() = default;
  virtual void Activate(const QuestResultEntry& entry) = 0;
};

}  // namespace Quests
