/*
 * Turns the number of watched videos into the owner's BonusMultiplier: the constructor,
 * AddVideoWatched and ResetVideos each settle the count and then call SetBonus, which writes both
 * the multiplier and the stored preference.
 */
#include "features/power_rain_multiplier_controller.h"

#include <algorithm>

#include "engine/player_prefs.h"
#include "features/power_rain_controller.h"

namespace Plumvale2::PowerRain {

PowerRainMultiplierController::PowerRainMultiplierController(PowerRainController& powerRainController)
    : powerRainController(powerRainController) {
  // A value out of range (an edited preferences file) would give a multiplier no rain can have.
  videosWatched = std::clamp(engine::PlayerPrefs::GetInt(videosWatchedKey, 0), 0, maxVideos);
  SetBonus();
}

void PowerRainMultiplierController::AddVideoWatched() {
  videosWatched = std::min(videosWatched + 1, maxVideos);
  powerRainController.AddInterstitialBlock(PowerRainController::improvedMultiplierBlock);
  SetBonus();
}

void PowerRainMultiplierController::SetBonus() {
  int multiplier = 1;
  // Runs once more than there are videos: none give 2, two give 2 * 2 * 2 = 8.
  for (int i = 0; i <= videosWatched; ++i) multiplier *= bonusBase;
  powerRainController.BonusMultiplier = multiplier;
  engine::PlayerPrefs::SetInt(videosWatchedKey, videosWatched);
}

void PowerRainMultiplierController::ResetVideos() {
  videosWatched = 0;
  SetBonus();
}

}  // namespace Plumvale2::PowerRain
