#pragma once

#include <map>
#include <memory>

#include "quests/i_quest_result.h"
#include "quests/i_quest_result_manager.h"
#include "quests/results/quest_results_triggers.h"

namespace Plumvale2::GameQuests::QuestResults {

// Runs claimed quests' and ranks' results, in list order, each through the handler its
// ResultCommand names; an unknown command is skipped. The handlers look their services up when
// they run (start-up makes the manager before some of them exist); one missing is logged and
// that effect skipped.
class QuestResultsManager : public Quests::IQuestResultManager {
 public:
  QuestResultsManager();

  void ProcessQuestResults(const Quests::QuestResultList& results) override;
  void ProcessRankResults(const Quests::QuestResultList& results) override;

 private:
  void ProcessResults(const Quests::QuestResultList& results);

  std::map<QuestResultsTriggers, std::shared_ptr<Quests::IQuestResult>> questResults;
};

}  // namespace Plumvale2::GameQuests::QuestResults
