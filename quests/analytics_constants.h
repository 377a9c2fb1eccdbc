/*
 * Holds the text under which quest events, their parameters and user properties are reported. The
 * text itself is sent, so changing a value renames that item in the reported data.
 */
#pragma once

namespace Quests::Analytics {

// Names of the quest analytics events, user properties and parameters.
struct AnalyticsConstants {
  static constexpr const char* QuestRankStarted = "quest_rank_started";
  static constexpr const char* QuestRankCompleted = "quest_rank_completed";
  static constexpr const char* QuestRankClaimed = "quest_rank_claimed";
  static constexpr const char* QuestStarted = "quest_started";
  static constexpr const char* QuestCompleted = "quest_completed";
  static constexpr const char* QuestClaimed = "quest_claimed";
  static constexpr const char* LastCompletedQuest = "last_completed_quest";
  // Set as a user property; the rank events carry their rank in RankLevel instead.
  static constexpr const char* QuestRank = "quest_rank";
  static constexpr const char* RankLevel = "rank_level";
  static constexpr const char* QuestId = "quest_id";
  static constexpr const char* WasVisible = "was_visible";
};

}  // namespace Quests::Analytics
