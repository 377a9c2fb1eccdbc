#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/game_ads_remote_config.h"
#include "ads/i_ads.h"
#include "ads/i_ads_service.h"
#include "engine/task.h"
#include "services/i_remote_config.h"

namespace Plumvale2::Ads {

// The game's rules over the ad mediator: interstitials only while no block is held, timed pauses,
// the no-ads state kept in the preference "no-ads-iap". Rewarded videos pass straight through.
// Main thread only.
class AdsService final : public IAdsService, public std::enable_shared_from_this<AdsService> {
 public:
  static constexpr const char* kNoAdsKey = "no-ads-iap";
  static constexpr const char* kRemoteConfigKey = "game_ads_remote_config";

  // Reads "game_ads_remote_config" once (defaults when absent) and holds "no-ads-iap" when the
  // stored flag is set.
  static std::shared_ptr<AdsService> Instantiate(std::shared_ptr<KorvixGames::MaxMediator::IAds> ads,
                                                 KorvixGames::Firebase::IRemoteConfig& remoteConfig);

  void LoadRewardedVideo() override;
  void ShowRewardedVideo(const std::string& placementId, std::function<void(bool)> callback) override;
  bool HasRewardedVideo() const override;
  void ShowInterstitialVideo(const std::string& placementId) override;
  void AddInterstitialBlock(const std::string& key) override;
  void RemoveInterstitialBlock(const std::string& key) override;
  void PauseInterstitialForSeconds(int seconds) override;
  void Reset() override {}
  void SetAdsPermanentlyBlocked() override;
  bool GetAdsPermanentlyBlocked() const override;
  const std::vector<std::string>& InterstitialBlocks() const override { return interstitialBlocks; }
  const GameAdsRemoteConfig& RemoteConfig() const override { return remoteConfig; }
  AdsPermanentlyBlockedEvent& OnAdsPermanentlyBlocked() override { return adsPermanentlyBlocked; }

  bool HasInterstitialAvailable() const;
  void Dispose() {}

  explicit AdsService(std::shared_ptr<KorvixGames::MaxMediator::IAds> ads);

 private:
  static engine::Task<void> Unblock(std::weak_ptr<AdsService> service, std::string key, int seconds);

  std::shared_ptr<KorvixGames::MaxMediator::IAds> ads;
  std::vector<std::string> interstitialBlocks;
  GameAdsRemoteConfig remoteConfig;
  AdsPermanentlyBlockedEvent adsPermanentlyBlocked;
};

}  // namespace Plumvale2::Ads
