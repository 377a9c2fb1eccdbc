#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ads/game_ads_remote_config.h"
#include "engine/event.h"

namespace Plumvale2::Ads {

// The game's one door to ads. Interstitials show only while no named block is held; features
// hold blocks while an interstitial would be out of place, and the no-ads offer holds one for
// good. Rewarded videos are not affected by blocks or by the no-ads state. Main thread only.
class IAdsService {
 public:
  using AdsPermanentlyBlockedEvent = engine::Event<>;

  virtual ~IAdsService() = default;

  // Asks the mediator to load a rewarded ad; it also reloads by itself.
  virtual void LoadRewardedVideo() = 0;
  // The callback is called once with whether the reward was earned; with no video ready it is
  // called with false at once and nothing is shown.
  virtual void ShowRewardedVideo(const std::string& placementId, std::function<void(bool)> callback) = 0;
  // Whether a rewarded ad is ready; no side effect (buttons poll it).
  virtual bool HasRewardedVideo() const = 0;
  // Shows an interstitial when no block is held and one is ready; reports nothing back.
  virtual void ShowInterstitialVideo(const std::string& placementId) = 0;
  // Adds the key when absent.
  virtual void AddInterstitialBlock(const std::string& key) = 0;
  // Removes the key when present.
  virtual void RemoveInterstitialBlock(const std::string& key) = 0;
  // Holds a block of its own for that many seconds of real time; returns at once.
  virtual void PauseInterstitialForSeconds(int seconds) = 0;
  // Does nothing.
  virtual void Reset() = 0;
  // Grants the no-ads state: stored, blocks interstitials from now on, raises the event.
  virtual void SetAdsPermanentlyBlocked() = 0;
  // The stored no-ads flag is set.
  virtual bool GetAdsPermanentlyBlocked() const = 0;
  // The held block keys, in the order they were added, each once.
  virtual const std::vector<std::string>& InterstitialBlocks() const = 0;
  virtual const GameAdsRemoteConfig& RemoteConfig() const = 0;
  // Raised by SetAdsPermanentlyBlocked; add and remove handlers here.
  virtual AdsPermanentlyBlockedEvent& OnAdsPermanentlyBlocked() = 0;
};

}  // namespace Plumvale2::Ads
