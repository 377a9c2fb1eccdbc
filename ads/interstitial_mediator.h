#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_type_mediator.h"
#include "engine/subscription.h"
#include "foundation/i_logger.h"
#include "platform/ads/ad_sdk.h"

namespace KorvixGames::MaxMediator {

// The interstitial ad unit: keeps one ad loaded, shows it when the cooldown allows, and runs the
// pending callbacks (sound restore first) exactly once per show, whatever way it ends.
class InterstitialMediator final : public AdTypeMediator {
 public:
  InterstitialMediator(std::shared_ptr<IAnalytics> analytics, std::shared_ptr<Database::IDatabase> database,
                       std::shared_ptr<IAudioControlSystem> audio, std::shared_ptr<platform::IAdSdk> sdk,
                       std::shared_ptr<ILogger> logger, std::string interstitialAdUnitId);

  // Subscribes to the SDK's events and loads the first ad.
  void Start();
  // Unsubscribes; a show under way is answered now.
  void Dispose();

  bool IsReady() const;
  void LoadInterstitial();
  bool Show(const std::string& placementId, std::function<void()> callback, bool bypassImpressionCheck);
  bool IsShowing() const { return showing; }
  int RetryAttempt() const { return retryAttempt; }

 private:
  void ReloadAfterBackOff() override { LoadInterstitial(); }
  void RunCallbacks();
  void OnLoaded(const std::string& unit);
  void OnLoadFailed(const std::string& unit, const platform::AdSdkError& error);
  void OnDisplayFailed(const std::string& unit, const platform::AdSdkError& error, const platform::AdSdkInfo& info);
  void OnHidden(const std::string& unit);
  void OnRevenuePaid(const std::string& unit, const platform::AdSdkInfo& info);

  std::shared_ptr<platform::IAdSdk> sdk;
  std::shared_ptr<ILogger> logger;
  std::string interstitialAdUnitId;
  // What runs when the current show ends: the sound restore, then the callers' callbacks.
  std::vector<std::function<void()>> interstitialCallback;
  bool showing = false;
  int retryAttempt = 0;
  std::vector<engine::Subscription> subscriptions;
};

}  // namespace KorvixGames::MaxMediator
