/*
 * Compares and hashes goals by goal text together with branch id.
 */
#include "quests/branch_quest_goal.h"

#include <functional>

namespace Plumvale2::GameQuests {

bool BranchQuestGoal::Equals(const Quests::QuestGoal* other) const {
  // The cast also gives null for a null `other`, which then goes to the base test like a plain
  // goal.
  if (const auto* branch = dynamic_cast<const BranchQuestGoal*>(other))
    return branch->Goal == Goal && branch->BranchId == BranchId;
  return Quests::QuestGoal::Equals(other);
}

std::size_t BranchQuestGoal::GetHashCode() const {
  const std::size_t branchHash = BranchId.empty() ? 0 : std::hash<std::string>{}(BranchId);
  return (Quests::QuestGoal::GetHashCode() * 397) ^ branchHash;
}

}  // namespace Plumvale2::GameQuests
