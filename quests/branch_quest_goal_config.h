#pragma once

#include <string>

#include "quests/quest_goal_config.h"

namespace Plumvale2::GameQuests {

// A configured goal on one branch (the branch's name).
class BranchQuestGoalConfig : public Quests::QuestGoalConfig {
 public:
  std::string BranchId;
};

}  // namespace Plumvale2::GameQuests
