#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "economy/economy_statistics.h"
#include "foundation/i_analytics.h"

namespace GameEconomy::Analytics {

// Turns the economy's statistics into analytics events and sets its two user properties.
// Main thread only.
class EconomyAnalytics {
 public:
  explicit EconomyAnalytics(std::shared_ptr<KorvixGames::IAnalytics> analytics);

  // The touch collector's upgrade level, as decimal text.
  void SetCollectLevelUserProperty(int level);
  // The index of the tier just unlocked (0 first), as decimal text.
  void SetLastTierUnlockedProperty(int tier);

  // One "upgrade_bought" per record, by type, id and record in the order they were first added.
  // The statistics are not reset here; the caller starts the next batch.
  void LogUpgradeBoughtEvents(const EconomyStatistics& statistics);
  void SendUpgradeAnalytics(std::string_view typeName, const std::string& id, const std::string& credit, int before,
                            int after, int tier);

  // "collect_behaviour": the touched-tier flags from the last tier to the first, as digits.
  void LogEndSessionEvents(const EconomyStatistics& statistics);

  void LogWelcomeBackEvent(bool watchedVideo, int timeAway);

 private:
  std::shared_ptr<KorvixGames::IAnalytics> analytics;
};

}  // namespace GameEconomy::Analytics
