#include "quests/progression_quest.h"

#include "quests/branch_quest_goal.h"
#include "quests/branch_quest_goal_config.h"
#include "quests/quest_constants.h"

namespace Plumvale2::GameQuests {

std::shared_ptr<const Quests::QuestGoal> ProgressionQuest::LoadGoals(const Quests::QuestGoalConfig* config) {
  if (const auto* branch = dynamic_cast<const BranchQuestGoalConfig*>(config))
    return std::make_shared<const BranchQuestGoal>(branch->Goal, branch->BranchId);
  return Quests::Quest::LoadGoals(config);
}

bool ProgressionQuest::IsGoalAchievable(const Quests::QuestGoal& eventGoal) const {
  // "All branches" follows every branch level and unlock, but not the tree's growth.
  if (goal && goal->Goal == QuestConstants::GoalAllBranches && eventGoal.Goal != QuestConstants::GoalGrowTree)
    return true;
  return goal && goal->Equals(&eventGoal);
}

void ProgressionQuest::ProcessActionEvent(const Quests::Events::QuestActionEvent& e) {
  if ((!isHiddenFromUI && !isVisible && !hasRetroactiveProgress) || hasActivatedResults) return;
  if (!e.Context || !e.Context->Equals(context.get())) return;
  if (!e.Act || !e.Act->Equals(actType.get())) return;
  if (!e.Goal || !IsGoalAchievable(*e.Goal)) return;
  // A finished quest keeps its claim: a later, smaller level (another branch, a new branch
  // unlocked at level 1) would otherwise take the reached goal away before it is claimed.
  if (currentProgress >= goalAmount && e.Amount < currentProgress) return;
  SetProgress(e.Amount);
}

}  // namespace Plumvale2::GameQuests
