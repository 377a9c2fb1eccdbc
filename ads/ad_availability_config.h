/*
 * Reads the waits between interstitials, in seconds, from JSON, and replaces unusable numbers so
 * that they can't reach the pacing code.
 */
#pragma once

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/json_fields.h"

namespace KorvixGames::MaxMediator {

// The interstitial pacing, remote key "AdAvailabilityConfig". A cooldown that is not finite or
// is negative takes its default.
struct AdAvailabilityConfig {
  static constexpr float kDefaultInterstitialCooldown = 60.0f;
  static constexpr float kDefaultInterstitialCooldownAfterRewardedWatched = 180.0f;

  float InterstitialCooldown = kDefaultInterstitialCooldown;
  float InterstitialCooldownAfterRewardedWatched = kDefaultInterstitialCooldownAfterRewardedWatched;
};

inline void from_json(const nlohmann::json& json, AdAvailabilityConfig& config) {
  const engine::JsonFields fields(json, "AdAvailabilityConfig");
  // Resets the target first, so a field that the reads below don't assign holds its default and
  // not what the caller's object held before.
  config = AdAvailabilityConfig{};
  fields.Read("InterstitialCooldown", config.InterstitialCooldown);
  fields.Read("InterstitialCooldownAfterRewardedWatched", config.InterstitialCooldownAfterRewardedWatched);
  // Zero passes and means no wait. Infinity would pass `value >= 0`, hence the isfinite test; -5
  // becomes 60 or 180, depending on the field.
  const auto usable = [](float value) { return std::isfinite(value) && value >= 0; };
  if (!usable(config.InterstitialCooldown)) config.InterstitialCooldown = AdAvailabilityConfig::kDefaultInterstitialCooldown;
  if (!usable(config.InterstitialCooldownAfterRewardedWatched))
    config.InterstitialCooldownAfterRewardedWatched = AdAvailabilityConfig::kDefaultInterstitialCooldownAfterRewardedWatched;
}

}  // namespace KorvixGames::MaxMediator
