/*
 * Adds readers for the game's own quest record classes to the registry and lists the quest classes
 * a configuration may ask for. A reader makes its record, lets a shared helper fill the base
 * members, then reads and checks what its class adds. The plain result reader and the two payload
 * readers check the command from opposite sides, which ties each payload command to one class. Bad
 * data is therefore reported while the configuration is read, not when a player claims.
 */
#include "quests/game_quest_kinds.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/resources.h"
#include "quests/branch_quest_goal_config.h"
#include "quests/breaking_news_quest_result_entry.h"
#include "quests/fame_points_quest_result_entry.h"
#include "quests/progression_quest.h"
#include "quests/progression_quest_entry.h"

namespace Plumvale2::GameQuests {

using Quests::Persistence::QuestConfigKinds;

namespace {

constexpr const char* kFamePoints = "FamePoints";
constexpr const char* kOpenBreakingNews = "OpenBreakingNews";

// The results that carry a payload come only in their own class, so a claim never runs one
// without it.
void RequireCommand(const QuestConfigKinds::Fields& fields, const Quests::QuestResultEntry& entry, const char* command,
                    const char* kind) {
  // The match is exact, so a command that differs only in case is refused too.
  if (entry.ResultCommand != command)
    fields.Fail("ResultCommand", std::string("a ") + kind + " holds a \"" + command + "\" result, not \"" +
                                     entry.ResultCommand + "\"");
}

}  // namespace

void GameQuestKinds::Register(QuestConfigKinds& kinds) {
  // Replaces the reader of the same name that the registry's constructor adds. A result without a
  // "$type" also lands here, so a "FamePoints" command with no class named is refused.
  kinds.AddResultEntryKind("QuestResultEntry", [](const QuestConfigKinds::Fields& fields) {
    auto entry = std::make_shared<Quests::QuestResultEntry>();
    QuestConfigKinds::ReadResultEntryMembers(fields, *entry);
    if (entry->ResultCommand == kFamePoints || entry->ResultCommand == kOpenBreakingNews)
      fields.Fail(QuestConfigKinds::kTypeMember, "a \"" + entry->ResultCommand + "\" result needs its own entry class");
    return entry;
  });
  // The class adds no members; it only changes which quest is asked for. Passing `all` on lets the
  // nested goal config and results be of game classes as well.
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
    RequireCommand(fields, *entry, kFamePoints, "FamePointsQuestResultEntry");
    // NaN is not below 0, so the sign test alone would let it through. An amount of exactly 0 is
    // accepted.
    if (!std::isfinite(entry->FamePointsAmount) || entry->FamePointsAmount < 0)
      fields.Fail("FamePointsAmount", "must be a finite amount of 0 or more");
    return entry;
  });
  kinds.AddResultEntryKind("BreakingNewsQuestResultEntry", [](const QuestConfigKinds::Fields& fields) {
    auto entry = std::make_shared<QuestResults::BreakingNewsQuestResultEntry>();
    QuestConfigKinds::ReadResultEntryMembers(fields, *entry);
    fields.Read("TimelineConfig", entry->TimelineConfig);
    RequireCommand(fields, *entry, kOpenBreakingNews, "BreakingNewsQuestResultEntry");
    // The loaded resource is dropped at once; the call only proves that the path leads to
    // something. The empty test comes first, so no lookup is made with an empty path.
    if (entry->TimelineConfig.empty() || !engine::Resources::LoadJson(entry->TimelineConfig))
      fields.Fail("TimelineConfig", "no timeline configuration at \"" + entry->TimelineConfig + "\"");
    return entry;
  });
}

std::vector<Quests::QuestType> GameQuestKinds::QuestTypes() {
  // The type that ProgressionQuestEntry::GetQuestInstanceType returns has to be in this list.
  return {Quests::QuestType::Of<Quests::Quest>(), Quests::QuestType::Of<ProgressionQuest>()};
}

}  // namespace Plumvale2::GameQuests
