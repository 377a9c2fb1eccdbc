/*
 * Sends the landmarks menu event, without parameters, through the analytics service that the
 * constructor insists on.
 */
#include "features/landmark_analytics.h"

#include <stdexcept>

namespace Plumvale2::Landmarks::Analytics {

LandmarkAnalytics::LandmarkAnalytics(std::shared_ptr<KorvixGames::IAnalytics> analytics)
    : analytics(std::move(analytics)) {
  // The parameter has been moved from, so the member is tested.
  if (!this->analytics) throw std::invalid_argument("LandmarkAnalytics: analytics can not be null");
}

void LandmarkAnalytics::LogLandmarksScreenOpened() { analytics->SendEvent(kLandmarksMenuEvent, {}); }

}  // namespace Plumvale2::Landmarks::Analytics
