/*
 * Declares the static commands that change or list wallet credits, along with the Register call
 * that puts them on the panel.
 */
#pragma once

#include "economy/game_credits.h"

namespace QAToolsPanel {
class QAToolsRegistry;
}

namespace Plumvale2::QATool {

// Category "Currency": credits changed through the wallet, placement "QATool" ("QATools" for fruit).
class CurrencyQATool {
 public:
  static constexpr const char* kCategory = "Currency";
  // Passed to the wallet with each SC or HC change; fruit changes pass kFruitPlacement instead.
  static constexpr const char* kPlacement = "QATool";
  static constexpr const char* kFruitPlacement = "QATools";

  static void MultiplySC(double multiplier);
  static void ZeroCurrency(GameEconomy::GameCredits credit);
  static void GiveCurrency(GameEconomy::GameCredits credit, double quantity);
  static void ListAllCurrency();
  // Applies the same n to every configured fruit; negative values are allowed.
  static void AddNOfAllFruits(double n);
  static void ClearAllFruits();

  static void Register(QAToolsPanel::QAToolsRegistry& registry);
};

}  // namespace Plumvale2::QATool
