#pragma once

#include <string>

#include "quests/quest_goal.h"

namespace Plumvale2::GameQuests {

// A goal tied to one branch of the tree (the branch's name). Against another branch goal both
// the goal and the branch must be equal; against a plain goal only the goal text counts.
class BranchQuestGoal : public Quests::QuestGoal {
 public:
  BranchQuestGoal() = default;
  BranchQuestGoal(std::string goal, std::string branchId)
      : Quests::QuestGoal(std::move(goal)), BranchId(std::move(branchId)) {}

  bool Equals(const Quests::QuestGoal* other) const override;
  // The base hash times 397, xor the branch id's hash (0 for an empty id).
  std::size_t GetHashCode() const override;

  std::string BranchId;
};

}  // namespace Plumvale2::GameQuests
