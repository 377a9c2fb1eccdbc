#pragma once

namespace Plumvale2::Ads {

// The pacing values of the game's ads, remote key "game_ads_remote_config". The defaults apply
// when no remote value is delivered; the ads service carries them and its callers apply them.
struct GameAdsRemoteConfig {
  // The player's rank (quest rank plus 1) from which interstitials may be shown.
  int TreeRankToEnableInterstitials = 2;
  int SecondsWithoutInterstitialsAfterBreakingNews = 60;
  int SecondsWithoutInterstitialsAfterRankUp = 60;
};

}  // namespace Plumvale2::Ads
