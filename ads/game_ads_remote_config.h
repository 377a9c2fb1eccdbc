#pragma once

#include <nlohmann/json.hpp>

#include "engine/json_fields.h"

namespace Plumvale2::Ads {

// The pacing values of the game's ads, remote key "game_ads_remote_config". The defaults apply
// when no remote value is delivered; the ads service carries them and its callers apply them.
struct GameAdsRemoteConfig {
  // The player's rank (quest rank plus 1) from which interstitials may be shown.
  int TreeRankToEnableInterstitials = 2;
  int SecondsWithoutInterstitialsAfterBreakingNews = 60;
  int SecondsWithoutInterstitialsAfterRankUp = 60;
};

inline void from_json(const nlohmann::json& json, GameAdsRemoteConfig& config) {
  const engine::JsonFields fields(json, "game_ads_remote_config");
  config = GameAdsRemoteConfig{};
  fields.Read("TreeRankToEnableInterstitials", config.TreeRankToEnableInterstitials);
  fields.Read("SecondsWithoutInterstitialsAfterBreakingNews", config.SecondsWithoutInterstitialsAfterBreakingNews);
  fields.Read("SecondsWithoutInterstitialsAfterRankUp", config.SecondsWithoutInterstitialsAfterRankUp);
}

}  // namespace Plumvale2::Ads
