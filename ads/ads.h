#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/i_ads.h"
#include "ads/interstitial_mediator.h"
#include "ads/rewarded_mediator.h"
#include "audio/i_audio_control_system.h"
#include "engine/subscription.h"
#include "engine/task.h"
#include "foundation/build_config.h"
#include "foundation/i_analytics.h"
#include "foundation/i_logger.h"
#include "platform/ads/ad_sdk.h"
#include "services/i_remote_config.h"
#include "storage/i_database.h"

namespace KorvixGames::MaxMediator {

// The ad mediator over the ad SDK: starts it with the consent flags, keeps one interstitial and
// one rewarded ad loaded, paces interstitials in scaled game time and silences the game while an
// ad is on screen. One live instance per process (see IsInitialized). Main thread only.
class Ads final : public IAds {
 public:
  static constexpr const char* kTag = "Ads";
  static constexpr const char* kInitializationError =
      "Trying to access ads mediator service before it concludes its initialization. Please make sure to use the "
      "promise WaitForInitialization() to assure initialization.";
  static constexpr const char* kSdkKeySetting = "ad_sdk_key";

  // Throws std::logic_error "Ads was already initialized" while another instance is live, and
  // std::runtime_error naming the missing unit id of the build configuration.
  Ads(std::shared_ptr<IAnalytics> analyticsService, std::shared_ptr<Database::IDatabase> database,
      std::shared_ptr<IAudioControlSystem> audioControlSystem,
      std::shared_ptr<Firebase::IRemoteConfig> remoteConfig, std::shared_ptr<ILogger> loggerService,
      bool enabledCMPuserConsent, bool receivedGDPRConsent, std::shared_ptr<platform::IAdSdk> sdk);
  // The same with a given build configuration and SDK key (instead of BuildConfig::Get() and the
  // setting "ad_sdk_key").
  Ads(std::shared_ptr<IAnalytics> analyticsService, std::shared_ptr<Database::IDatabase> database,
      std::shared_ptr<IAudioControlSystem> audioControlSystem,
      std::shared_ptr<Firebase::IRemoteConfig> remoteConfig, std::shared_ptr<ILogger> loggerService,
      bool enabledCMPuserConsent, bool receivedGDPRConsent, std::shared_ptr<platform::IAdSdk> sdk,
      const BuildConfig& buildConfig, const std::string& sdkKey);
  ~Ads() override;
  Ads(const Ads&) = delete;
  Ads& operator=(const Ads&) = delete;

  void SetUserConsent(bool receivedGDPRConsent) override;
  bool HasInterstitialAvailable() override;
  bool HasRewardedAvailable() override;
  void LoadRewardedAd() override;
  bool ShowInterstitial(const std::string& placementId, std::function<void()> interstitialCallBack,
                        bool bypassImpressionCheck) override;
  void ShowRewarded(const std::string& placementId, std::function<void(bool)> rewardedCallback) override;
  void Dispose() override;

  // Completes once the SDK has started and both mediators exist (polled every 0.5 s of game time).
  static engine::Task<void> WaitForInitialization();
  static bool IsInitialized() { return isInitialized; }

  // For tests: the mediators (null before initialization).
  const std::shared_ptr<InterstitialMediator>& Interstitial() const { return interstitialMediatorInstance; }
  const std::shared_ptr<RewardedMediator>& Rewarded() const { return rewardedMediatorInstance; }
  // A fresh process: no live instance, the early-access error not yet logged.
  static void ResetForTests();

 private:
  void OnSdkStarted(const platform::AdSdkConfiguration& configuration);
  void LogEarlyAccessOnce();
  static engine::Task<void> LoadWhenInitialized(Ads* self, std::shared_ptr<bool> alive);
  static engine::Task<void> ApplyConsent(std::shared_ptr<platform::IAdSdk> sdk, std::shared_ptr<bool> alive,
                                         bool consent);

  static std::shared_ptr<ILogger> logger;
  static bool isInitialized;
  static bool earlyAccessLogged;

  std::shared_ptr<IAnalytics> analyticsService;
  std::shared_ptr<Database::IDatabase> database;
  std::shared_ptr<IAudioControlSystem> audioControlSystem;
  std::shared_ptr<Firebase::IRemoteConfig> remoteConfig;
  std::shared_ptr<platform::IAdSdk> sdk;
  bool enabledCMPuserConsent;
  bool receivedGDPRConsent;
  std::string interstitialUnitId;
  std::string rewardedUnitId;
  std::shared_ptr<RewardedMediator> rewardedMediatorInstance;
  std::shared_ptr<InterstitialMediator> interstitialMediatorInstance;
  engine::Subscription started;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  bool disposed = false;
};

}  // namespace KorvixGames::MaxMediator
