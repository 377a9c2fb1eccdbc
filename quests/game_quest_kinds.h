#pragma once

#include <vector>

#include "quests/quest_config_kinds.h"
#include "quests/quest_type.h"

namespace Plumvale2::GameQuests {

// The game's side of the quest library's registries.
class GameQuestKinds {
 public:
  // Teaches `kinds` the game's record classes: "ProgressionQuestEntry", "BranchQuestGoalConfig"
  // (member "BranchId"), "FamePointsQuestResultEntry" ("FamePointsAmount") and
  // "BreakingNewsQuestResultEntry" ("TimelineConfig"). A "FamePoints" or "OpenBreakingNews"
  // result of another class, fame points below 0 or not finite, and a TimelineConfig that names
  // no resource are refused as the configuration is read. Start-up calls it on
  // QuestConfigKinds::Registered() before the quest manager is created; calling it again is
  // harmless.
  static void Register(Quests::Persistence::QuestConfigKinds& kinds);

  // The quest classes configuration entries may ask for, in order: Quest, ProgressionQuest.
  static std::vector<Quests::QuestType> QuestTypes();
};

}  // namespace Plumvale2::GameQuests
