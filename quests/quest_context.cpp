/*
 * Compares and hashes contexts by their text alone, so equal contexts hash alike.
 */
#include "quests/quest_context.h"

#include <functional>

namespace Quests {

bool QuestContext::Equals(const QuestContext* other) const { return other != nullptr && other->Context == Context; }

std::size_t QuestContext::GetHashCode() const { return Context.empty() ? 0 : std::hash<std::string>{}(Context); }

}  // namespace Quests
