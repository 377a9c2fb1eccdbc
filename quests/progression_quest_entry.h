#pragma once

#include "quests/quest_entry.h"

namespace Plumvale2::GameQuests {

// A configured quest that tracks a level: it asks for a ProgressionQuest.
class ProgressionQuestEntry : public Quests::QuestEntry {
 public:
  std::type_index GetQuestInstanceType() const override;
};

}  // namespace Plumvale2::GameQuests
