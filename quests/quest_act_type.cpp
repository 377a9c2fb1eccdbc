/*
 * Compares and hashes a verb by its exact text, so equal acts give equal hashes.
 */
#include "quests/quest_act_type.h"

#include <functional>

namespace Quests {

bool QuestActType::Equals(const QuestActType* other) const { return other != nullptr && other->Act == Act; }

std::size_t QuestActType::GetHashCode() const { return Act.empty() ? 0 : std::hash<std::string>{}(Act); }

}  // namespace Quests
