#pragma once

namespace Plumvale2::Popups::UpgradePopup {

// The touch card's star animator: the colour triggers, the count of stars in the colour, and the
// states the triggers lead to (the states are this game's own graph).
struct UpgradePopupAnimations {
  static constexpr const char* BRONZE_STAR = "SetBronze";
  static constexpr const char* SILVER_STAR = "SetSilver";
  static constexpr const char* GOLD_STAR = "SetGold";
  static constexpr const char* STARS_NUMBER = "StarsNumber";

  static constexpr const char* BRONZE_STATE = "Bronze";
  static constexpr const char* SILVER_STATE = "Silver";
  static constexpr const char* GOLD_STATE = "Gold";
};

}  // namespace Plumvale2::Popups::UpgradePopup
