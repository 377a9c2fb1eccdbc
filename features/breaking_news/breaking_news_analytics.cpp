/*
 * Turns the start and end of a cut-scene into analytics calls. Each sends its event first and then
 * reports the screen the player is on: the news screen after the start, the main screen after the
 * end. A null service makes both do nothing.
 */
#include "features/breaking_news/breaking_news_analytics.h"

#include <utility>

#include "features/breaking_news/analytics_constants.h"
#include "foundation/i_analytics.h"

namespace BreakingNews {

BreakingNewsAnalytics::BreakingNewsAnalytics(std::shared_ptr<KorvixGames::IAnalytics> analytics)
    : analytics(std::move(analytics)) {}

void BreakingNewsAnalytics::SendStart(const std::string& breakingNewsName) {
  if (!analytics) return;
  analytics->SendEvent(AnalyticsConstants::BreakingNewsStart,
                       {KorvixGames::AnalyticsParameter(AnalyticsConstants::BreakingNewsName, breakingNewsName)});
  ReportScreen(AnalyticsConstants::NewsScreen);
}

void BreakingNewsAnalytics::SendEnd(const BreakingNewsStatistics& statistics) {
  if (!analytics) return;
  analytics->SendEvent(AnalyticsConstants::BreakingNewsEnd,
                       {KorvixGames::AnalyticsParameter(AnalyticsConstants::BreakingNewsName, statistics.BreakingNewsName),
                        KorvixGames::AnalyticsParameter(AnalyticsConstants::Clicks, statistics.touchCounter),
                        KorvixGames::AnalyticsParameter(AnalyticsConstants::Skip, statistics.skip)});
  ReportScreen(AnalyticsConstants::MainScreen);
}

// Sets the screen both as a user property and as the current screen, so the two agree. It does not
// check the service, so callers must have done so.
void BreakingNewsAnalytics::ReportScreen(const std::string& screen) {
  analytics->SetUserProperty(AnalyticsConstants::CurrentScreenProperty, screen);
  analytics->SetScreen(screen);
}

}  // namespace BreakingNews
