/*
 * Filters interstitial requests through a list of string keys: a request reaches the mediator only
 * while the list is empty and an ad is ready, and is otherwise dropped with no word to the caller.
 * Callers add keys by name, a timed pause adds one that a spawned task takes out later, and the
 * stored no-ads flag adds one at creation. Rewarded requests skip the list. Pauses rely on
 * weak_from_this(), so an instance has to be owned by a shared_ptr, as Instantiate() makes it.
 */
#include "ads/ads_service.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/awaitables.h"
#include "engine/player_prefs.h"
#include "engine/spawn.h"

namespace Plumvale2::Ads {

AdsService::AdsService(std::shared_ptr<KorvixGames::MaxMediator::IAds> ads) : ads(std::move(ads)) {}

std::shared_ptr<AdsService> AdsService::Instantiate(std::shared_ptr<KorvixGames::MaxMediator::IAds> ads,
                                                    KorvixGames::Firebase::IRemoteConfig& remoteConfig) {
  auto service = std::make_shared<AdsService>(std::move(ads));
  service->remoteConfig =
      remoteConfig.GetValue<std::optional<GameAdsRemoteConfig>>(kRemoteConfigKey).value_or(GameAdsRemoteConfig{});
  if (engine::PlayerPrefs::GetInt(kNoAdsKey, 0) > 0) service->AddInterstitialBlock(kNoAdsKey);
  return service;
}

void AdsService::LoadRewardedVideo() { ads->LoadRewardedAd(); }

void AdsService::ShowRewardedVideo(const std::string& placementId, std::function<void(bool)> callback) {
  if (ads->HasRewardedAvailable()) {
    ads->ShowRewarded(placementId, std::move(callback));
    return;
  }
  // Without a ready video the answer comes before this method returns, so the caller's callback
  // must cope with running inside its own call.
  if (callback) callback(false);
}

bool AdsService::HasRewardedVideo() const { return ads->HasRewardedAvailable(); }
bool AdsService::HasInterstitialAvailable() const { return ads->HasInterstitialAvailable(); }

void AdsService::ShowInterstitialVideo(const std::string& placementId) {
  if (interstitialBlocks.empty() && ads->HasInterstitialAvailable()) ads->ShowInterstitial(placementId, nullptr, false);
}

void AdsService::AddInterstitialBlock(const std::string& key) {
  // A key is held once however often it is added, so a single removal frees it.
  if (std::find(interstitialBlocks.begin(), interstitialBlocks.end(), key) == interstitialBlocks.end())
    interstitialBlocks.push_back(key);
}

void AdsService::RemoveInterstitialBlock(const std::string& key) {
  const auto found = std::find(interstitialBlocks.begin(), interstitialBlocks.end(), key);
  if (found != interstitialBlocks.end()) interstitialBlocks.erase(found);
}

void AdsService::PauseInterstitialForSeconds(int seconds) {
  int n = 0;
  std::string key;
  // Takes the lowest free number: with "timer0" held the next pause gets "timer1", and "timer0" is
  // used again once it has expired.
  do {
    key = "timer" + std::to_string(n++);
  } while (std::find(interstitialBlocks.begin(), interstitialBlocks.end(), key) != interstitialBlocks.end());
  AddInterstitialBlock(key);
  engine::Spawn(Unblock(weak_from_this(), key, seconds), "Pausing interstitials");
}

engine::Task<void> AdsService::Unblock(std::weak_ptr<AdsService> service, std::string key, int seconds) {
  co_await engine::Delay(std::max(seconds, 0), engine::TimeKind::Real);
  // The weak pointer lets the service be destroyed during a pause; the task then ends without
  // touching it.
  if (auto self = service.lock()) self->RemoveInterstitialBlock(key);
}

void AdsService::SetAdsPermanentlyBlocked() {
  engine::PlayerPrefs::SetInt(kNoAdsKey, 1);
  AddInterstitialBlock(kNoAdsKey);
  adsPermanentlyBlocked.Invoke();
}

bool AdsService::GetAdsPermanentlyBlocked() const { return engine::PlayerPrefs::GetInt(kNoAdsKey, 0) > 0; }

}  // namespace Plumvale2::Ads
