#include "quests/results/quest_results_manager.h"

#include "engine/log.h"
#include "quests/results/breaking_news_quest_result.h"
#include "quests/results/default_quest_result.h"
#include "quests/results/fame_points_quest_result.h"
#include "quests/results/review_quest_result.h"

namespace Plumvale2::GameQuests::QuestResults {

QuestResultsManager::QuestResultsManager() {
  questResults[QuestResultsTriggers::Default] = std::make_shared<DefaultQuestResult>();
  questResults[QuestResultsTriggers::OpenBreakingNews] = std::make_shared<BreakingNewsQuestResult>();
  questResults[QuestResultsTriggers::AppReview] = std::make_shared<ReviewQuestResult>();
  questResults[QuestResultsTriggers::FamePoints] = std::make_shared<FamePointsQuestResult>();
}

void QuestResultsManager::ProcessQuestResults(const Quests::QuestResultList& results) { ProcessResults(results); }

void QuestResultsManager::ProcessRankResults(const Quests::QuestResultList& results) { ProcessResults(results); }

void QuestResultsManager::ProcessResults(const Quests::QuestResultList& results) {
  for (const auto& entry : results) {
    if (!entry) continue;
    const auto trigger = ParseQuestResultsTrigger(entry->ResultCommand);
    if (!trigger) {
      engine::Log::Warning("[QUEST-RESULTS] Unknown result command \"" + entry->ResultCommand + "\"; skipped");
      continue;
    }
    questResults.at(*trigger)->Activate(*entry);
  }
}

}  // namespace Plumvale2::GameQuests::QuestResults
