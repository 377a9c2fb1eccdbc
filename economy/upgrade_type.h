#pragma once

#include <string_view>

namespace GameEconomy::Analytics {

// What an "upgrade_bought" event is about; the member's name is sent as its "type".
enum class UpgradeType : int {
  Tier = 0,
  Branch = 1,
  Collect = 2,
};

constexpr std::string_view UpgradeTypeName(UpgradeType type) {
  switch (type) {
    case UpgradeType::Tier:
      return "Tier";
    case UpgradeType::Branch:
      return "Branch";
    case UpgradeType::Collect:
      return "Collect";
  }
  return {};
}

}  // namespace GameEconomy::Analytics
