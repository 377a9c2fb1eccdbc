/*
 * Ties a configured entry to its quest class by returning the runtime type.
 */
#include "quests/progression_quest_entry.h"

#include "quests/progression_quest.h"

namespace Plumvale2::GameQuests {

std::type_index ProgressionQuestEntry::GetQuestInstanceType() const { return typeid(ProgressionQuest); }

}  // namespace Plumvale2::GameQuests
