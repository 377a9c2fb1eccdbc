/*
 * Sends the bird's events through the analytics service it is given; a tap carries no parameters,
 * a collected reward carries whether a video came first.
 */
#include "features/little_bird/little_bird_analytics.h"

#include "foundation/i_analytics.h"

namespace Plumvale2::LittleBird::Analytics {

void LittleBirdAnalytics::LogBirdClicked(KorvixGames::IAnalytics& analytics) {
  analytics.SendEvent(kBirdClickedEvent, {});
}

void LittleBirdAnalytics::LogBirdCollected(KorvixGames::IAnalytics& analytics, bool seenRewardedAd) {
  analytics.SendEvent(kBirdCollectedEvent, {{kVideoAdParameter, seenRewardedAd ? "yes" : "no"}});
}

}  // namespace Plumvale2::LittleBird::Analytics
