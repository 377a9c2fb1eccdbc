/*
 * Turns quest and rank milestones into calls on the analytics service. Starts, completions and
 * claims go out as events, while a rank and a completed quest's id are set as user properties. The
 * three rank events go through one helper, so they carry the same single parameter.
 */
#include "quests/quest_analytics.h"

#include <stdexcept>
#include <utility>

#include "quests/analytics_constants.h"

namespace Quests::Analytics {

using KorvixGames::AnalyticsParameter;

QuestAnalytics::QuestAnalytics(std::shared_ptr<KorvixGames::IAnalytics> analytics) : analytics(std::move(analytics)) {
  // The plain name would mean the parameter, which has been moved from and is null by now, so
  // testing it would throw for a valid service too.
  if (!this->analytics) throw std::invalid_argument("QuestAnalytics: analytics can not be null");
}

void QuestAnalytics::SetRankUserProperty(int rank) {
  // The rank goes out as text here, "3" for 3, while the rank events send it as a number.
  analytics->SetUserProperty(AnalyticsConstants::QuestRank, std::to_string(rank));
}

void QuestAnalytics::LogRankEvent(const char* eventName, int rank) {
  analytics->SendEvent(eventName, {AnalyticsParameter(AnalyticsConstants::RankLevel, static_cast<double>(rank))});
}

void QuestAnalytics::LogRankStart(int rank) { LogRankEvent(AnalyticsConstants::QuestRankStarted, rank); }
void QuestAnalytics::LogRankClaimed(int rank) { LogRankEvent(AnalyticsConstants::QuestRankClaimed, rank); }
void QuestAnalytics::LogRankCompleted(int rank) { LogRankEvent(AnalyticsConstants::QuestRankCompleted, rank); }

void QuestAnalytics::LogQuestStarted(const std::string& questId, bool wasVisible) {
  analytics->SendEvent(AnalyticsConstants::QuestStarted, {AnalyticsParameter(AnalyticsConstants::QuestId, questId),
                                                          AnalyticsParameter(AnalyticsConstants::WasVisible, wasVisible)});
}

void QuestAnalytics::LogQuestCompleted(const std::string& questId) {
  analytics->SendEvent(AnalyticsConstants::QuestCompleted, {AnalyticsParameter(AnalyticsConstants::QuestId, questId)});
}

void QuestAnalytics::LogQuestClaimed(const std::string& questId) {
  analytics->SendEvent(AnalyticsConstants::QuestClaimed, {AnalyticsParameter(AnalyticsConstants::QuestId, questId)});
}

// Separate from LogQuestCompleted: neither calls the other, so a caller that wants both the event
// and the property makes both calls.
void QuestAnalytics::SetQuestCompletedUserProperty(const std::string& questId) {
  analytics->SetUserProperty(AnalyticsConstants::LastCompletedQuest, questId);
}

}  // namespace Quests::Analytics
