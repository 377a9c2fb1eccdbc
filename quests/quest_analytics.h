#pragma once

#include <memory>
#include <string>

#include "foundation/i_analytics.h"

namespace Quests::Analytics {

// The quest library's analytics: ranks as numbers, quests by id, flags as 1 or 0.
class QuestAnalytics {
 public:
  explicit QuestAnalytics(std::shared_ptr<KorvixGames::IAnalytics> analytics);

  void SetRankUserProperty(int rank);
  void LogRankStart(int rank);
  void LogRankClaimed(int rank);
  void LogRankCompleted(int rank);
  void LogQuestStarted(const std::string& questId, bool wasVisible);
  void LogQuestCompleted(const std::string& questId);
  void LogQuestClaimed(const std::string& questId);
  void SetQuestCompletedUserProperty(const std::string& questId);

 private:
  void LogRankEvent(const char* eventName, int rank);

  std::shared_ptr<KorvixGames::IAnalytics> analytics;
};

}  // namespace Quests::Analytics
