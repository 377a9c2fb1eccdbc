/*
 * Holds the economy's analytics names as compile-time strings, with no state or behaviour, so that
 * they are spelled in one place.
 */
#pragma once

namespace GameEconomy::Analytics {

// Names of the economy's analytics events, user properties and parameters.
struct AnalyticsConstants {
  // The string is the value a user of the constant passes on: renaming the constant leaves that
  // value alone, while editing the string changes it.
  static constexpr const char* UpgradeBought = "upgrade_bought";
  static constexpr const char* CollectBehaviour = "collect_behaviour";
  static constexpr const char* WelcomeBackCollected = "welcome_back_collected";

  static constexpr const char* LastTierUnlocked = "last_tier_unlocked";
  static constexpr const char* CollectLevel = "collect_level";

  static constexpr const char* Type = "type";
  static constexpr const char* UpgradeId = "upgrade_id";
  static constexpr const char* Currency = "currency";
  static constexpr const char* LevelBefore = "level_before";
  static constexpr const char* LevelAfter = "level_after";
  static constexpr const char* Tier = "tier";
  static constexpr const char* CollectedTierDna = "collected_tier_dna";
  static constexpr const char* WatchedVideo = "watched_video";
  static constexpr const char* TimeAway = "time_away";
};

}  // namespace GameEconomy::Analytics
