#pragma once

#include <string>

namespace Quests {

// The configured goal of a quest entry; quest classes turn it into their QuestGoal. The game
// derives configs that carry more (a branch).
class QuestGoalConfig {
 public:
  virtual ~QuestGoalConfig() = default;

  std::string Goal;
};

}  // namespace Quests
