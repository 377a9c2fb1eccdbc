#pragma once

namespace GameEconomy {

// Why a credit changed, as reported with the change to the wallet and to analytics.
struct CreditPlacements {
  // Money taken from branches and tree tops (touch or overseer), offline doubling, every fruit.
  static constexpr const char* TreeCreditPlacement = "tree_interactions";
  // Registered as a cumulative placement at start-up.
  static constexpr const char* FruitsCreditsPlacement = "collect_fruits";
  static constexpr const char* TouchCollectorUpgrade = "touch_collector_upgrade";
  static constexpr const char* UpgradeBranch = "upgrade_branch";
  static constexpr const char* GrowTree = "grow_tree";
  // Declared for the welcome-back rewards; no change uses it.
  static constexpr const char* WelcomeBackPlacement = "welcome_back_credit";
  static constexpr const char* ManagerlevelUpFruitCredited = "manager_level_up_fruit";
};

}  // namespace GameEconomy
