/*
 * Compares the text with each known name in turn and ends in nullopt, so a new enum member needs
 * its own line here to be recognised.
 */
#include "quests/results/quest_results_triggers.h"

namespace Plumvale2::GameQuests::QuestResults {

std::optional<QuestResultsTriggers> ParseQuestResultsTrigger(std::string_view name) {
  if (name == "AppReview") return QuestResultsTriggers::AppReview;
  if (name == "OpenBreakingNews") return QuestResultsTriggers::OpenBreakingNews;
  if (name == "FamePoints") return QuestResultsTriggers::FamePoints;
  if (name == "Default") return QuestResultsTriggers::Default;
  return std::nullopt;
}

}  // namespace Plumvale2::GameQuests::QuestResults
