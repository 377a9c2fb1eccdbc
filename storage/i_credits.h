#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/event.h"
#include "engine/task.h"

namespace KorvixGames {

// Amounts by credit name, applied in this order (a dictionary that keeps insertion order).
using CreditAmounts = std::vector<std::pair<std::string, double>>;

// The player's balances of every currency. Main thread only.
class ICredits {
 public:
  using CreditChanged = engine::Event<const std::string&>;
  using CreditsSaving = engine::Event<>;

  virtual ~ICredits() = default;

  // Raised with the credit's name after each change of its balance; add and remove handlers here.
  virtual CreditChanged& CreditChangedEvent() = 0;
  // Every credit that has a balance.
  virtual std::vector<std::string> CreditKeys() const = 0;
  // 0 for a credit without a balance.
  virtual double GetCreditValue(const std::string& creditName) const = 0;
  virtual void AddCredits(const std::string& creditName, double value, const std::string& source) = 0;
  // One change per entry, in order, under one transaction id.
  virtual void AddCredits(const CreditAmounts& credits, const std::string& placement) = 0;
  virtual void SetCredits(const std::string& creditName, double value, const std::string& placement) = 0;
  // Receives, then spends, when every amount to spend is covered; false and no change otherwise.
  virtual bool ExchangeCredits(const CreditAmounts& toSpend, const CreditAmounts& toReceive,
                               const std::string& source) = 0;
  virtual bool PlayerHasCredits(const CreditAmounts& credits) const = 0;
  // Writes every balance now, in one request (or as part of the open
  // KorvixGames::Database::OneRequestScope). A change that is paid for or paid out calls it
  // beside its own write inside one scope, so a kill keeps both or neither. A pending delayed save
  // still runs.
  virtual void SaveCredits() = 0;
  // Raised inside the request of every write of the balances (the delayed save, focus changes,
  // quit, SaveCredits): what the balances move value from and to (the branches' money) writes
  // itself here, so a swipe is never stored on one side only.
  virtual CreditsSaving& CreditsSavingEvent() = 0;
  virtual engine::Task<void> Init() = 0;
};

}  // namespace KorvixGames
