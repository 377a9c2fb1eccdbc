#pragma once

namespace KorvixGames {
class IAnalytics;
}

namespace Plumvale2::LittleBird::Analytics {

// The bird's two analytics events.
class LittleBirdAnalytics {
 public:
  static constexpr const char* kBirdClickedEvent = "lilbird_clicked";
  static constexpr const char* kBirdCollectedEvent = "lilbird_collected";
  static constexpr const char* kVideoAdParameter = "video_ad";

  LittleBirdAnalytics() = delete;

  static void LogBirdClicked(KorvixGames::IAnalytics& analytics);
  // {"video_ad": "yes"} or {"video_ad": "no"}.
  static void LogBirdCollected(KorvixGames::IAnalytics& analytics, bool seenRewardedAd);
};

}  // namespace Plumvale2::LittleBird::Analytics
