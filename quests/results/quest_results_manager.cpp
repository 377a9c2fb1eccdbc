/*
 * Takes the result lists of quests and ranks through separate calls; both bodies are empty.
 */
#include "quests/results/quest_results_manager.h"

namespace Plumvale2::GameQuests::QuestResults {

void QuestResultsManager::ProcessQuestResults(const Quests::QuestResultList&) {}
void QuestResultsManager::ProcessRankResults(const Quests::QuestResultList&) {}

}  // namespace Plumvale2::GameQuests::QuestResults
