/*
 * Names the base quest class here, so that the entry header needs no quest.h.
 */
#include "quests/quest_entry.h"

#include "quests/quest.h"

namespace Quests {

std::type_index QuestEntry::GetQuestInstanceType() const { return typeid(Quest); }

}  // namespace Quests
