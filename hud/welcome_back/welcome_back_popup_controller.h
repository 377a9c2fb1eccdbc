#pragma once

#include <memory>
#include <stop_token>
#include <string>

#include "engine/handle.h"
#include "engine/task.h"

namespace GameEconomy {
class IGameEconomyController;
}
namespace GameEconomy::Analytics {
class EconomyAnalytics;
}
namespace Plumvale2::Ads {
class IAdsService;
}

namespace Plumvale2::Popups::WelcomeBackPopup {

class WelcomeBackPopup;

// The welcome-back popup's logic: the offline profit and time, the ad poll, and the reward. The
// video's callback holds the economy and its own once-only claim, not the view, so it pays once
// even when the popup was closed while the video played.
class WelcomeBackPopupController {
 public:
  static constexpr const char* kRewardedPlacement = "welcome_back";
  static constexpr double kAdPollSeconds = 0.2;

  explicit WelcomeBackPopupController(WelcomeBackPopup& view);
  WelcomeBackPopupController(const WelcomeBackPopupController&) = delete;
  WelcomeBackPopupController& operator=(const WelcomeBackPopupController&) = delete;

  // "hh:mm:ss" with the hours counted in full (90,000 s is "25:00:00"); below 0 counts as 0.
  static std::string FormatOfflineTime(int seconds);

  // The time away as shown; "00:00:00" without a session-end record.
  std::string GetTotalOfflineTime() const;
  // OK mode now, then the video as soon as the ads service has one (asked every 200 ms of real
  // time) while the popup's choices are in play.
  void TryToTurnAdsOn();
  void ShowRewardedAds();
  void LogWelcomeBackAnalyticsEvent();
  // Unloads the popup's own scene by name.
  void ClosePopup();

  bool HasWatchedAd() const { return hasWatchedAd; }
  void SetHasWatchedAd(bool watched) { hasWatchedAd = watched; }
  int SecondsAway() const { return secondsAway; }
  double TotalOfflineProfit() const { return totalOfflineProfit; }

 private:
  struct Claim {
    bool answered = false;
  };

  static engine::Task<void> PollForVideo(engine::Handle<WelcomeBackPopup> view,
                                         std::shared_ptr<Plumvale2::Ads::IAdsService> ads, std::stop_token token);
  static void RewardedVideoCallback(bool watched, const std::shared_ptr<Claim>& claim,
                                    const std::shared_ptr<GameEconomy::IGameEconomyController>& economy,
                                    const std::shared_ptr<GameEconomy::Analytics::EconomyAnalytics>& analytics,
                                    int secondsAway, engine::Handle<WelcomeBackPopup> view);

  WelcomeBackPopup& welcomeBackPopup;
  std::shared_ptr<GameEconomy::IGameEconomyController> gameEconomyController;
  std::shared_ptr<GameEconomy::Analytics::EconomyAnalytics> analytics;
  std::shared_ptr<Claim> claim = std::make_shared<Claim>();
  bool hasWatchedAd = false;
  int secondsAway = 0;
  double totalOfflineProfit = 0;
};

}  // namespace Plumvale2::Popups::WelcomeBackPopup
