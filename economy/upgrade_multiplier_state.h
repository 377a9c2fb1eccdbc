#pragma once

namespace GameEconomy {

// The quantity of levels chosen in the upgrade panel; Max buys as many as the money covers.
// foundation/events/upgrade_multiplier_change_event.h declares this type opaquely with the same
// underlying type, so the event can carry it without depending on the economy.
enum class UpgradeMultiplierState : int {
  Single = 1,
  Five = 5,
  Ten = 10,
  TwentyFive = 25,
  Max = -1,
};

}  // namespace GameEconomy
