#pragma once

// Test double of the ads service (header only, so it stays out of the library) whose rewarded
// videos end when the test says: a player watching while the screen that asked may close.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ads/i_ads_service.h"

namespace plumtest {

// Rewarded videos that the test answers when it wants (a player watching while the popup may
// close underneath); interstitials are not used here.
class HeldAdsService final : public Plumvale2::Ads::IAdsService {
 public:
  void LoadRewardedVideo() override {}
  void ShowRewardedVideo(const std::string& placementId, std::function<void(bool)> callback) override {
    placements.push_back(placementId);
    pending = std::move(callback);
  }
  bool HasRewardedVideo() const override {
    ++polls;
    return ready;
  }
  void ShowInterstitialVideo(const std::string&) override {}
  void AddInterstitialBlock(const std::string&) override {}
  void RemoveInterstitialBlock(const std::string&) override {}
  void PauseInterstitialForSeconds(int) override {}
  void Reset() override {}
  void SetAdsPermanentlyBlocked() override {}
  bool GetAdsPermanentlyBlocked() const override { return false; }
  const std::vector<std::string>& InterstitialBlocks() const override { return blocks; }
  const Plumvale2::Ads::GameAdsRemoteConfig& RemoteConfig() const override { return remoteConfig; }
  AdsPermanentlyBlockedEvent& OnAdsPermanentlyBlocked() override { return blocked; }

  // The video ends: the callback runs with `watched` (the callback is kept, so a test may answer
  // twice as a faulty network would).
  void Answer(bool watched) {
    if (pending) pending(watched);
  }

  bool ready = false;
  mutable int polls = 0;
  std::vector<std::string> placements;
  std::function<void(bool)> pending;

 private:
  std::vector<std::string> blocks;
  Plumvale2::Ads::GameAdsRemoteConfig remoteConfig;
  AdsPermanentlyBlockedEvent blocked;
};

}  // namespace plumtest
