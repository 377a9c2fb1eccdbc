#pragma once

#include <functional>
#include <string>

namespace KorvixGames::MaxMediator {

// The ad mediator: one interstitial and one rewarded ad unit. Main thread only.
class IAds {
 public:
  virtual ~IAds() = default;

  // Ignored while the consent platform is in charge; otherwise applied once the SDK has started.
  virtual void SetUserConsent(bool receivedGDPRConsent) = 0;
  // Polled every frame by buttons: no database, allocation or log per call once initialized.
  virtual bool HasInterstitialAvailable() = 0;
  virtual bool HasRewardedAvailable() = 0;
  virtual void LoadRewardedAd() = 0;
  // True when the ad is being shown. `interstitialCallBack` runs once when the show is over or
  // was refused.
  virtual bool ShowInterstitial(const std::string& placementId, std::function<void()> interstitialCallBack,
                                bool bypassImpressionCheck) = 0;
  // `rewardedCallback` runs once with whether the reward was earned. Throws before initialization
  // (after answering false).
  virtual void ShowRewarded(const std::string& placementId, std::function<void(bool)> rewardedCallback) = 0;
  virtual void Dispose() = 0;
};

}  // namespace KorvixGames::MaxMediator
