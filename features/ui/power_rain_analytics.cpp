/*
 * Turns the opening of the power-rain panel and the start of a rain into analytics events with one
 * parameter each, or does nothing without analytics.
 */
#include "features/ui/power_rain_analytics.h"

namespace Plumvale2::PowerRain::Analytics {

void PowerRainAnalytics::LogPowerRainActivated(int stack) {
  if (analytics) analytics->SendEvent(kActivateEvent, {KorvixGames::AnalyticsParameter("stack", stack)});
}

void PowerRainAnalytics::LogPowerRainPopupOpened(bool videoAvailability) {
  if (analytics)
    analytics->SendEvent(kPopupEvent, {KorvixGames::AnalyticsParameter("video_availability", videoAvailability ? 1 : 0)});
}

}  // namespace Plumvale2::PowerRain::Analytics
