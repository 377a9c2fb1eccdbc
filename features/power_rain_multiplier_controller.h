#pragma once

namespace Plumvale2::PowerRain {

class PowerRainController;

// The rewarded videos watched for the coming rain and the multiplier they give: 2 raised to
// (videos + 1), so 2, 4, 8 or 16. Owned by its PowerRainController, whose BonusMultiplier it
// writes.
class PowerRainMultiplierController {
 public:
  static constexpr int maxVideos = 3;
  static constexpr int bonusBase = 2;
  static constexpr const char* videosWatchedKey = "PowerRainVideosWatched";

  // Reads the stored videos (default 0) and sets the owner's multiplier.
  explicit PowerRainMultiplierController(PowerRainController& powerRainController);
  PowerRainMultiplierController(const PowerRainMultiplierController&) = delete;
  PowerRainMultiplierController& operator=(const PowerRainMultiplierController&) = delete;

  // After a completed rewarded video: one more video (at most maxVideos), the interstitial
  // block "ImprovedPowerRainMultiplier", and the multiplier recomputed.
  void AddVideoWatched();
  // The owner's BonusMultiplier from the videos watched; stores the videos watched.
  void SetBonus();

  int VideosWatched() const { return videosWatched; }

 private:
  friend class PowerRainController;

  // Back to no videos, multiplier 2 (the end of a rain).
  void ResetVideos();

  PowerRainController& powerRainController;
  int videosWatched = 0;
};

}  // namespace Plumvale2::PowerRain
