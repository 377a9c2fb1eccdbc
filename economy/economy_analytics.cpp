/*
 * Turns upgrade records, touched-tier flags and welcome-back results into named events with typed
 * parameters, and passes them to the shared analytics service during the call. The only state held
 * is the service pointer, so a second call with the same statistics sends the same events again.
 */
#include "economy/economy_analytics.h"

#include <stdexcept>
#include <utility>

#include "economy/analytics_constants.h"

namespace GameEconomy::Analytics {

using KorvixGames::AnalyticsParameter;

EconomyAnalytics::EconomyAnalytics(std::shared_ptr<KorvixGames::IAnalytics> analytics) : analytics(std::move(analytics)) {
  // The test needs "this->" because the parameter has the same name and was emptied by the move
  // above; the bare name would be null here on every call.
  if (!this->analytics) throw std::invalid_argument("EconomyAnalytics: analytics can not be null");
}

void EconomyAnalytics::SetCollectLevelUserProperty(int level) {
  analytics->SetUserProperty(AnalyticsConstants::CollectLevel, std::to_string(level));
}

void EconomyAnalytics::SetLastTierUnlockedProperty(int tier) {
  analytics->SetUserProperty(AnalyticsConstants::LastTierUnlocked, std::to_string(tier));
}

void EconomyAnalytics::LogUpgradeBoughtEvents(const EconomyStatistics& statistics) {
  for (const auto& [type, byId] : statistics.Upgrades())
    for (const auto& [id, records] : byId)
      for (const auto& record : records)
        SendUpgradeAnalytics(UpgradeTypeName(type), id, record.CreditType, record.PreviousUpgradeLevel,
                             record.UpgradeLevel, record.CurrentTreeTier);
}

void EconomyAnalytics::SendUpgradeAnalytics(std::string_view typeName, const std::string& id, const std::string& credit,
                                            int before, int after, int tier) {
  // Levels and tier go out as numbers, while the user properties above are sent as text.
  analytics->SendEvent(AnalyticsConstants::UpgradeBought,
                       {AnalyticsParameter(AnalyticsConstants::Type, std::string(typeName)),
                        AnalyticsParameter(AnalyticsConstants::UpgradeId, id),
                        AnalyticsParameter(AnalyticsConstants::Currency, credit),
                        AnalyticsParameter(AnalyticsConstants::LevelBefore, before),
                        AnalyticsParameter(AnalyticsConstants::LevelAfter, after),
                        AnalyticsParameter(AnalyticsConstants::Tier, tier)});
}

void EconomyAnalytics::LogEndSessionEvents(const EconomyStatistics& statistics) {
  const auto& flags = statistics.TiersWithCollect();
  std::string dna;
  // Reading backwards puts tier 0 in the rightmost digit, so flags 1, 0, 0 become "001". A newly
  // unlocked tier then adds a digit on the left and the older digits keep their places. With no
  // tiers the text is empty and the event is still sent.
  for (auto it = flags.rbegin(); it != flags.rend(); ++it) dna += std::to_string(*it);
  analytics->SendEvent(AnalyticsConstants::CollectBehaviour, {AnalyticsParameter(AnalyticsConstants::CollectedTierDna, dna)});
}

void EconomyAnalytics::LogWelcomeBackEvent(bool watchedVideo, int timeAway) {
  analytics->SendEvent(AnalyticsConstants::WelcomeBackCollected,
                       {AnalyticsParameter(AnalyticsConstants::WatchedVideo, watchedVideo),
                        AnalyticsParameter(AnalyticsConstants::TimeAway, timeAway)});
}

}  // namespace GameEconomy::Analytics
