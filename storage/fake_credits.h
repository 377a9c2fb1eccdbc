#pragma once

// Test double (header only, so it stays out of the library).

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "storage/i_credits.h"

namespace plumtest {

// A wallet in memory. A change of 0 is ignored, as the wallet does; every other change raises
// CreditChangedEvent and, with a journal (shared with other fakes, so a test sees the order
// across them), is noted as "<credit> <signed value> <source>". Tests may set `balances` directly.
class FakeCredits final : public KorvixGames::ICredits {
 public:
  explicit FakeCredits(std::shared_ptr<std::vector<std::string>> journal = nullptr) : journal(std::move(journal)) {}

  CreditChanged& CreditChangedEvent() override { return changed; }
  std::vector<std::string> CreditKeys() const override {
    std::vector<std::string> keys;
    for (const auto& [key, value] : balances) keys.push_back(key);
    return keys;
  }
  double GetCreditValue(const std::string& creditName) const override {
    const auto found = balances.find(creditName);
    return found == balances.end() ? 0 : found->second;
  }
  void AddCredits(const std::string& creditName, double value, const std::string& source) override {
    if (value == 0) return;
    balances[creditName] += value;
    if (journal) {
      std::ostringstream line;
      line << creditName << " " << (value > 0 ? "+" : "") << value << " " << source;
      journal->push_back(line.str());
    }
    changed.Invoke(creditName);
  }
  void AddCredits(const KorvixGames::CreditAmounts& amounts, const std::string& placement) override {
    for (const auto& [name, value] : amounts) AddCredits(name, value, placement);
  }
  void SetCredits(const std::string& creditName, double value, const std::string& placement) override {
    AddCredits(creditName, value - GetCreditValue(creditName), placement);
  }
  bool ExchangeCredits(const KorvixGames::CreditAmounts&, const KorvixGames::CreditAmounts&,
                       const std::string&) override {
    return false;
  }
  bool PlayerHasCredits(const KorvixGames::CreditAmounts&) const override { return false; }
  engine::Task<void> Init() override { return engine::Task<void>::CompletedTask(); }
  // What the wallet does on a save, without the rows: its handlers write with it.
  void SaveCredits() override {
    ++saves;
    saving.Invoke();
  }
  CreditsSaving& CreditsSavingEvent() override { return saving; }

  std::map<std::string, double> balances;
  std::shared_ptr<std::vector<std::string>> journal;
  int saves = 0;

 private:
  CreditChanged changed;
  CreditsSaving saving;
};

}  // namespace plumtest
