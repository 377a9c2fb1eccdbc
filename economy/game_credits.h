#pragma once

#include <string_view>

namespace GameEconomy {

// The economy's fixed credits; a credit's id in the wallet is the member's name. Every fruit is a
// credit too, named by its BranchProductConfig::ProductId.
enum class GameCredits : int {
  SC = 0,            // money
  HC = 1,            // hard currency
  FameCurrency = 2,  // fame points
};

constexpr std::string_view GameCreditName(GameCredits credit) {
  switch (credit) {
    case GameCredits::SC:
      return "SC";
    case GameCredits::HC:
      return "HC";
    case GameCredits::FameCurrency:
      return "FameCurrency";
  }
  return {};
}

}  // namespace GameEconomy
