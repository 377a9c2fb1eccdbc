/*
 * Changes and lists the player's credits for testers, with each command fetching the wallet anew
 * and keeping no state of its own. Every change goes through AddCredits as a difference, so
 * clearing and multiplying first read the balance and work out the amount to add. Fruit counts
 * live in the same wallet under the product ids of the fruit configurations. Register binds the
 * commands to buttons that carry the arguments.
 */
#include "qa/commands/currency_qa_tool.h"

#include <string>

#include "economy/tree_configs_provider.h"
#include "engine/culture_info.h"
#include "engine/log.h"
#include "engine/text_format.h"
#include "qa/commands/game_credits_arg.h"
#include "qa/commands/qa_command_needs.h"
#include "qa/qa_tools_registry.h"
#include "storage/i_credits.h"

namespace Plumvale2::QATool {

namespace {

using QAToolsPanel::Button;
using GameEconomy::GameCredits;

// May return null, so each command tests the result and returns before it reads or changes a
// balance.
std::shared_ptr<KorvixGames::ICredits> Wallet(const char* command) {
  return Need<KorvixGames::ICredits>(command, "the wallet (ICredits)");
}

std::string Name(GameCredits credit) { return std::string(GameEconomy::GameCreditName(credit)); }

}  // namespace

void CurrencyQATool::MultiplySC(double multiplier) {
  const auto wallet = Wallet("MultiplySC");
  if (!wallet) return;
  // The balance is read first because the wallet takes a change and not a new total: 50 with a
  // multiplier of 10 adds 500 - 50 = 450.
  const double balance = wallet->GetCreditValue("SC");
  wallet->AddCredits("SC", balance * multiplier - balance, kPlacement);
}

void CurrencyQATool::ZeroCurrency(GameCredits credit) {
  const auto wallet = Wallet("ZeroCurrency");
  if (!wallet) return;
  // Adding the negated balance brings the credit to zero: a balance of 120 gives a change of -120.
  wallet->AddCredits(Name(credit), -wallet->GetCreditValue(Name(credit)), kPlacement);
}

void CurrencyQATool::GiveCurrency(GameCredits credit, double quantity) {
  const auto wallet = Wallet("GiveCurrency");
  if (!wallet) return;
  wallet->AddCredits(Name(credit), quantity, kPlacement);
}

void CurrencyQATool::ListAllCurrency() {
  const auto wallet = Wallet("ListAllCurrency");
  if (!wallet) return;
  std::string text;
  // The invariant culture keeps the number format the same whatever the device's language.
  for (const std::string& key : wallet->CreditKeys())
    text += engine::Format(engine::CultureInfo::Invariant(), "[{0}] = {1}\n", key, wallet->GetCreditValue(key));
  engine::Log::Info(text);
}

// A negative n takes fruit away, which is how the minus buttons share this command with the plus
// buttons.
void CurrencyQATool::AddNOfAllFruits(double n) {
  const auto wallet = Wallet("AddNOfAllFruits");
  if (!wallet) return;
  for (const auto& fruit : Plumvale2::Tree::TreeConfigsProvider::GetFruitsConfigs())
    wallet->AddCredits(fruit->ProductId, n, kFruitPlacement);
}

void CurrencyQATool::ClearAllFruits() {
  const auto wallet = Wallet("ClearAllFruits");
  if (!wallet) return;
  // Each fruit's own balance is read and negated, so counts of 7 and 0 lead to changes of -7 and
  // 0.
  for (const auto& fruit : Plumvale2::Tree::TreeConfigsProvider::GetFruitsConfigs())
    wallet->AddCredits(fruit->ProductId, -wallet->GetCreditValue(fruit->ProductId), kFruitPlacement);
}

void CurrencyQATool::Register(QAToolsPanel::QAToolsRegistry& registry) {
  const std::string c = kCategory;
  // The buttons name the credit as text; GameCreditsNames turns "SC" or "HC" back into the enum
  // value the commands take.
  const std::string sc = "SC", hc = "HC";
  registry.Add("MultiplySC", &MultiplySC,
               {Button(c, "x 10", {10.0}, 0.9f, 0.6f, 0.9f), Button(c, "x 1000", {1000.0}, 0.9f, 0.6f, 0.9f)});
  registry.Add("ZeroCurrency", &ZeroCurrency,
               {Button(c, "Clear SC", {sc}, 0.9f, 0.6f, 0.6f), Button(c, "Clear HC", {hc}, 0.9f, 0.6f, 0.6f)});
  registry.Add("GiveCurrency", &GiveCurrency,
               {Button(c, "+ 1 HC", {hc, 1.0}), Button(c, "+ 10 HC", {hc, 10.0}), Button(c, "+ 100 HC", {hc, 100.0}),
                Button(c, "+ 1000 HC", {hc, 1000.0}), Button(c, "+ 1k (1e3) SC", {sc, 1000.0}),
                Button(c, "+ 1M (1e6) SC", {sc, 1000000.0}), Button(c, "+ 1B (1e9) SC", {sc, 1e9}),
                Button(c, "+ 1T (1e12) SC", {sc, 1e12})});
  registry.Add("ListAllCurrency", &ListAllCurrency, {Button(c, "List All Currency", {}, 1, 1, 0.7f)});
  std::vector<QAToolsPanel::Declaration> fruits;
  // The cast to int serves the caption alone, as std::to_string on the double 10.0 would give
  // "10.000000". The argument itself stays a double.
  for (double n : {1.0, 10.0, 50.0, 100.0})
    fruits.push_back(Button(c, "+" + std::to_string(static_cast<int>(n)) + " All Fruits", {n}, 0.7f, 0.8f, 1));
  // The caption is built from the positive number and the argument is its negative, so "-50 All
  // Fruits" passes -50.
  for (double n : {1.0, 10.0, 50.0, 100.0})
    fruits.push_back(Button(c, "-" + std::to_string(static_cast<int>(n)) + " All Fruits", {-n}, 0.9f, 0.4f, 1));
  // Both loops fill one list because the command is registered once, with all eight buttons.
  registry.Add("AddNOfAllFruits", &AddNOfAllFruits, std::move(fruits));
  registry.Add("ClearAllFruits", &ClearAllFruits, {Button(c, "ClearAllFruits", {}, 0.7f, 0.2f, 0.8f)});
}

}  // namespace Plumvale2::QATool
