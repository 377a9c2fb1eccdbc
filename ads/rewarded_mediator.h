#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_type_mediator.h"
#include "engine/subscription.h"
#include "foundation/i_logger.h"
#include "platform/ads/ad_sdk.h"

namespace KorvixGames::MaxMediator {

// The rewarded ad unit. One show at a time; its callback is answered exactly once: true when the
// reward is reported (also up to kRewardGraceSeconds after the ad was hidden), false when the ad
// was hidden without one, failed to show, could not be shown or the mediator was disposed.
class RewardedMediator final : public AdTypeMediator {
 public:
  static constexpr double kRewardGraceSeconds = 1.0;

  RewardedMediator(std::shared_ptr<IAnalytics> analytics, std::shared_ptr<Database::IDatabase> database,
                   std::shared_ptr<IAudioControlSystem> audio, std::shared_ptr<platform::IAdSdk> sdk,
                   std::shared_ptr<ILogger> logger, std::string rewardedAdUnitId);

  void Start();
  void Dispose();

  bool IsReady() const;
  void LoadRewarded();
  void Show(const std::string& placementId, std::function<void(bool)> callback);
  bool IsShowing() const { return static_cast<bool>(rewardedCallback); }
  int RetryAttempt() const { return retryAttempt; }

 private:
  void ReloadAfterBackOff() override { LoadRewarded(); }
  void Answer(bool rewarded);
  static engine::Task<void> AnswerAfterGrace(std::weak_ptr<AdTypeMediator> mediator, int show, std::stop_token token);
  void OnLoaded(const std::string& unit);
  void OnLoadFailed(const std::string& unit, const platform::AdSdkError& error);
  void OnDisplayFailed(const std::string& unit, const platform::AdSdkError& error, const platform::AdSdkInfo& info);
  void OnHidden(const std::string& unit);
  void OnReceivedReward(const std::string& unit);
  void OnRevenuePaid(const std::string& unit, const platform::AdSdkInfo& info);
  std::string Placement() const { return placementId.value_or(""); }

  std::shared_ptr<platform::IAdSdk> sdk;
  std::shared_ptr<ILogger> logger;
  std::string rewardedAdUnitId;
  std::function<void(bool)> rewardedCallback;
  std::optional<std::string> placementId;
  int retryAttempt = 0;
  int showNumber = 0;
  std::vector<engine::Subscription> subscriptions;
};

}  // namespace KorvixGames::MaxMediator
