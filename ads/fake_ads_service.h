#pragma once

// Test double of the ads service (header only, so it stays out of the library): it keeps the
// interstitial blocks as the service does and notes every block change in order.

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ads/i_ads_service.h"

namespace plumtest {

class FakeAdsService final : public Plumvale2::Ads::IAdsService {
 public:
  void LoadRewardedVideo() override {}
  void ShowRewardedVideo(const std::string& placementId, std::function<void(bool)> callback) override {
    rewardedPlacements.push_back(placementId);
    if (callback) callback(rewardedReady);
  }
  bool HasRewardedVideo() const override { return rewardedReady; }
  void ShowInterstitialVideo(const std::string& placementId) override {
    if (blocks.empty()) interstitialsShown.push_back(placementId);
  }
  void AddInterstitialBlock(const std::string& key) override {
    changes.push_back("+" + key);
    if (std::find(blocks.begin(), blocks.end(), key) == blocks.end()) blocks.push_back(key);
  }
  void RemoveInterstitialBlock(const std::string& key) override {
    changes.push_back("-" + key);
    blocks.erase(std::remove(blocks.begin(), blocks.end(), key), blocks.end());
  }
  void PauseInterstitialForSeconds(int seconds) override { pauses.push_back(seconds); }
  void Reset() override {}
  void SetAdsPermanentlyBlocked() override {
    permanentlyBlocked = true;
    AddInterstitialBlock("no-ads-iap");
    adsPermanentlyBlocked.Invoke();
  }
  bool GetAdsPermanentlyBlocked() const override { return permanentlyBlocked; }
  const std::vector<std::string>& InterstitialBlocks() const override { return blocks; }
  const Plumvale2::Ads::GameAdsRemoteConfig& RemoteConfig() const override { return remoteConfig; }
  AdsPermanentlyBlockedEvent& OnAdsPermanentlyBlocked() override { return adsPermanentlyBlocked; }

  bool HasBlock(const std::string& key) const { return std::find(blocks.begin(), blocks.end(), key) != blocks.end(); }

  // "+key" for an add, "-key" for a removal, in call order.
  std::vector<std::string> changes;
  std::vector<std::string> rewardedPlacements;
  std::vector<std::string> interstitialsShown;
  // The seconds of each PauseInterstitialForSeconds, in call order.
  std::vector<int> pauses;
  bool rewardedReady = true;
  bool permanentlyBlocked = false;

 private:
  std::vector<std::string> blocks;
  Plumvale2::Ads::GameAdsRemoteConfig remoteConfig;
  AdsPermanentlyBlockedEvent adsPermanentlyBlocked;
};

}  // namespace plumtest
