#pragma once

#include <cstddef>
#include <string>

namespace Quests {

// What a quest's action achieves ("Collect", "GrowTree", "UpgradeTouch"). Derived goals may
// compare more than the goal text; the base test compares the Goal strings only, whatever the
// derived class of either side.
class QuestGoal {
 public:
  QuestGoal() = default;
  explicit QuestGoal(std::string goal) : Goal(std::move(goal)) {}
  virtual ~QuestGoal() = default;

  // Ordinal and case-sensitive; an absent other goal is never equal.
  virtual bool Equals(const QuestGoal* other) const;
  virtual std::size_t GetHashCode() const;

  std::string Goal;
};

}  // namespace Quests
