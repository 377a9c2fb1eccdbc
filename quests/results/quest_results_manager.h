/*
 * Implements the quest result manager interface with one method for quest lists and one for rank
 * lists, and keeps no fields.
 */
#pragma once

#include "quests/i_quest_result_manager.h"

namespace Plumvale2::GameQuests::QuestResults {

class QuestResultsManager : public Quests::IQuestResultManager {
 public:
  QuestResultsManager() = default;
  void ProcessQuestResults(const Quests::QuestResultList& results) override;
  void ProcessRankResults(const Quests::QuestResultList& results) override;
};

}  // namespace Plumvale2::GameQuests::QuestResults
