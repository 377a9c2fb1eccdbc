#pragma once

#include <string>

#include "economy/upgrade_type.h"

namespace GameEconomy::Analytics {

// One item's upgrades on one tier between two sendings of "upgrade_bought".
struct UpgradeBought {
  // Always Branch, whatever the item: the type sent is the key the record is filed under in
  // EconomyStatistics::Upgrades(). Qualified because the member is named like its type.
  ::GameEconomy::Analytics::UpgradeType UpgradeType = ::GameEconomy::Analytics::UpgradeType::Branch;
  std::string UpgradeId;
  std::string CreditType;
  int PreviousUpgradeLevel = 0;  // the level before the first upgrade of the batch
  int UpgradeLevel = 0;          // the level after the last one
  int CurrentTreeTier = 0;

  bool operator==(const UpgradeBought&) const = default;
};

}  // namespace GameEconomy::Analytics
