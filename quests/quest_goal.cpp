/*
 * Compares and hashes goals by text alone, so whatever a derived goal adds is ignored here.
 */
#include "quests/quest_goal.h"

#include <functional>

namespace Quests {

bool QuestGoal::Equals(const QuestGoal* other) const { return other != nullptr && other->Goal == Goal; }

std::size_t QuestGoal::GetHashCode() const { return Goal.empty() ? 0 : std::hash<std::string>{}(Goal); }

}  // namespace Quests
