#include "quests/game_quest_kinds.h"

#include <memory>

#include "quests/branch_quest_goal_config.h"
#include "quests/breaking_news_quest_result_entry.h"
#include "quests/fame_points_quest_result_entry.h"
#include "quests/progression_quest.h"
#include "quests/progression_quest_entry.h"

namespace Plumvale2::GameQuests {

using Quests::Persistence::QuestConfigKinds;

void GameQuestKinds::Register(QuestConfigKinds& kinds) {
  kinds.AddQuestEntryKind("ProgressionQuestEntry",
                          [](const QuestConfigKinds::Fields& fields, const QuestConfigKinds& all) {
                            auto entry = std::make_shared<ProgressionQuestEntry>();
                            QuestConfigKinds::ReadEntryMembers(fields, all, *entry);
                            return entry;
                          });
  kinds.AddGoalConfigKind("BranchQuestGoalConfig", [](const QuestConfigKinds::Fields& fields) {
    auto config = std::make_shared<BranchQuestGoalConfig>();
    QuestConfigKinds::ReadGoalConfigMembers(fields, *config);
    fields.Read("BranchId", config->BranchId);
    return config;
  });
  kinds.AddResultEntryKind("FamePointsQuestResultEntry", [](const QuestConfigKinds::Fields& fields) {
    auto entry = std::make_shared<QuestResults::FamePointsQuestResultEntry>();
    QuestConfigKinds::ReadResultEntryMembers(fields, *entry);
    fields.Read("FamePointsAmount", entry->FamePointsAmount);
    return entry;
  });
  kinds.AddResultEntryKind("BreakingNewsQuestResultEntry", [](const QuestConfigKinds::Fields& fields) {
    auto entry = std::make_shared<QuestResults::BreakingNewsQuestResultEntry>();
    QuestConfigKinds::ReadResultEntryMembers(fields, *entry);
    fields.Read("TimelineConfig", entry->TimelineConfig);
    return entry;
  });
}

std::vector<Quests::QuestType> GameQuestKinds::QuestTypes() {
  return {Quests::QuestType::Of<Quests::Quest>(), Quests::QuestType::Of<ProgressionQuest>()};
}

}  // namespace Plumvale2::GameQuests
