#pragma once

#include <string>

#include "quests/quest_result_entry.h"

namespace Plumvale2::GameQuests::QuestResults {

// The payload of an "OpenBreakingNews" result: the cut-scene to play, as the resource path of
// its timeline configuration ("Configs/BreakingNews/Timelines/T1").
class BreakingNewsQuestResultEntry : public Quests::QuestResultEntry {
 public:
  std::string TimelineConfig;
};

}  // namespace Plumvale2::GameQuests::QuestResults
