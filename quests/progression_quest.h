#pragma once

#include "quests/quest.h"

namespace Plumvale2::GameQuests {

// A quest that tracks a level (a branch's or the touch collector's): each matching action's
// amount becomes the progress. It counts while shown, while hidden from the interface, and,
// when retroactive, before it is shown at all (also as an observer of a later rank). Once its
// goal is reached, a smaller amount no longer lowers it, so it stays claimable.
class ProgressionQuest : public Quests::Quest {
 public:
  void ProcessActionEvent(const Quests::Events::QuestActionEvent& e) override;

 protected:
  // A branch goal for a branch goal config, else a plain goal.
  std::shared_ptr<const Quests::QuestGoal> LoadGoals(const Quests::QuestGoalConfig* config) override;

 private:
  bool IsGoalAchievable(const Quests::QuestGoal& eventGoal) const;
};

}  // namespace Plumvale2::GameQuests
