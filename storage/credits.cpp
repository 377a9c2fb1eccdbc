/*
 * Changes credit balances and sees to it that each change is saved, reported and announced.
 * Balances live in the persistence manager; AddCredits and ExchangeCredits go through ApplyChange,
 * while SetCredits writes a balance directly. Saves are only scheduled here, once per call rather
 * than once per credit. Changes in cumulative placements collect in a map until
 * LogCumulativeTransaction reports their sum.
 */
#include "storage/credits.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/log.h"
#include "engine/number_text.h"
#include "storage/credits_analytics.h"

namespace KorvixGames {

namespace {

// Called from the constructor's initializer list, so a missing provider throws before any member
// is built.
std::shared_ptr<Database::IDatabase> DatabaseOf(const std::shared_ptr<Database::IDatabaseProvider>& provider) {
  if (!provider) throw std::invalid_argument("Credits: database provider can not be null");
  return provider->GetDatabase(false);
}

// Only the settings pointer is checked here; missing analytics are caught by the CreditsAnalytics
// constructor.
std::shared_ptr<IAnalytics> AnalyticsOf(const std::shared_ptr<Plumvale2::IAnalyticsSettingsProvider>& settings) {
  if (!settings) throw std::invalid_argument("Credits: analytics settings provider can not be null");
  return settings->Analytics();
}

}  // namespace

Credits::Credits(std::shared_ptr<ICreditsConfigProvider> creditsConfigProvider,
                 std::shared_ptr<Database::IDatabaseProvider> databaseProvider, std::shared_ptr<IAnalytics> analytics)
    : persistenceManager(std::make_shared<Persistence::CreditsPersistenceManager>(DatabaseOf(databaseProvider),
                                                                                  std::move(creditsConfigProvider))),
      creditsAnalytics(std::make_shared<CreditsAnalytics>(std::move(analytics))) {}

Credits::Credits(std::shared_ptr<ICreditsConfigProvider> creditsConfigProvider,
                 std::shared_ptr<Database::IDatabaseProvider> databaseProvider,
                 std::shared_ptr<Plumvale2::IAnalyticsSettingsProvider> analyticsSettingsProvider)
    : Credits(std::move(creditsConfigProvider), std::move(databaseProvider), AnalyticsOf(analyticsSettingsProvider)) {
  // Having a map at all is what turns summing on; with the other constructor it stays empty and
  // every change made through ApplyChange is reported at once.
  cumulativeTransactions.emplace();
  cumulativeTransactionsPlacements = analyticsSettingsProvider->CumulativeTransactionsPlacements();
  cumulativeToken = analyticsSettingsProvider->OnLogCumulativeTransaction().Add(this, &Credits::LogCumulativeTransaction);
  // Moved last, because the lines above still read the parameter. Keeping the pointer also lets
  // the destructor remove the handler.
  this->analyticsSettingsProvider = std::move(analyticsSettingsProvider);
}

Credits::~Credits() {
  // The settings may outlive the wallet; a handler left behind would call into freed memory.
  if (analyticsSettingsProvider) analyticsSettingsProvider->OnLogCumulativeTransaction().Remove(cumulativeToken);
}

engine::Task<void> Credits::Init() { return persistenceManager->Init(); }

std::vector<std::string> Credits::CreditKeys() const { return persistenceManager->CreditKeys(); }

double Credits::GetCreditValue(const std::string& creditName) const { return persistenceManager->GetCredit(creditName); }

// An amount equal to the balance is covered, and an empty list always is.
bool Credits::PlayerHasCredits(const CreditAmounts& credits) const {
  for (const auto& [name, amount] : credits) {
    // Written so that a NaN amount is never covered.
    if (!(amount <= persistenceManager->GetCredit(name))) return false;
  }
  return true;
}

void Credits::AddCredits(const std::string& creditName, double value, const std::string& source) {
  TransactionId id(*creditsAnalytics);
  if (ApplyChange(creditName, value, source, id)) persistenceManager->ScheduleSave();
}

void Credits::AddCredits(const CreditAmounts& credits, const std::string& placement) {
  // One id serves the whole call, so all changes reported from it can be linked.
  TransactionId id(*creditsAnalytics);
  bool changed = false;
  // ApplyChange must stand left of ||; the other way round, the first success would short-circuit
  // and the remaining credits would never be applied.
  for (const auto& [name, value] : credits) changed = ApplyChange(name, value, placement, id) || changed;
  if (changed) persistenceManager->ScheduleSave();
}

// Spending is checked against the balances before the exchange, so what is received cannot pay for
// it.
bool Credits::ExchangeCredits(const CreditAmounts& toSpend, const CreditAmounts& toReceive, const std::string& source) {
  if (!PlayerHasCredits(toSpend)) return false;

  // All or nothing: refuse the whole exchange when any balance would stop being finite.
  std::map<std::string, double> projected;
  // Replays the exchange on copies of the balances, in the same order as the real changes below.
  // With a balance of 50, receiving 20 and spending 30 of the same credit gives 70, then 40.
  // Nothing real has changed yet when a step is refused.
  auto project = [&](const std::string& name, double delta) {
    auto it = projected.find(name);
    if (it == projected.end()) it = projected.emplace(name, persistenceManager->GetCredit(name)).first;
    // A zero change is skipped here just as ApplyChange skips it.
    if (delta == 0) return true;
    if (RefuseUnlessFinite(name, it->second, delta)) return false;
    it->second += delta;
    return true;
  };
  for (const auto& [name, value] : toReceive)
    if (!project(name, value)) return false;
  for (const auto& [name, value] : toSpend)
    if (!project(name, -value)) return false;

  TransactionId id(*creditsAnalytics);
  // Receiving comes before spending, matching the order that was checked above; another order
  // could pass through sums that were never tested.
  for (const auto& [name, value] : toReceive) ApplyChange(name, value, source, id);
  for (const auto& [name, value] : toSpend) ApplyChange(name, -value, source, id);
  persistenceManager->ScheduleSave();
  return true;
}

void Credits::SetCredits(const std::string& creditName, double value, const std::string& placement) {
  if (!persistenceManager->IsInitialized()) {
    persistenceManager->SetCredit(creditName, value);  // logs the error and changes nothing
    return;
  }
  if (!std::isfinite(value)) {
    engine::Log::Error("Credits: refused to set " + creditName + " to " + engine::DoubleToText(value) +
                       ": a balance must be a finite number");
    return;
  }
  // Read before the write, as the report needs the old balance: setting 30 to 100 reports 30 with
  // a change of 70. Setting the same value again still saves, reports a change of 0 and raises the
  // event.
  const double before = persistenceManager->GetCredit(creditName);
  persistenceManager->SetCredit(creditName, value);
  persistenceManager->ScheduleSave();
  creditsAnalytics->LogVirtualTransaction(creditsAnalytics->GenerateUniqueString(), creditName, before, value - before,
                                          placement);
  creditChangedEvent.Invoke(creditName);
}

void Credits::LogCumulativeTransaction(const std::string& creditName, const std::string& placement) {
  if (!cumulativeTransactions) return;
  const auto it = cumulativeTransactions->find({creditName, placement});
  // Changes that cancel out, such as +5 and -5, leave a sum of 0 and are not reported.
  if (it == cumulativeTransactions->end() || it->second == 0) return;
  const double sum = it->second;
  // Cleared before reporting, so the next change starts a new sum: +5 and +7 are reported once as
  // 12, and a second call straight after reports nothing.
  it->second = 0;
  creditsAnalytics->LogVirtualTransaction(creditsAnalytics->GenerateUniqueString(), creditName,
                                          GetCreditValue(creditName), sum, placement);
}

// Returns false for a zero or refused change, with no report and no event. A negative value
// spends, but whether the balance covers it is checked by ExchangeCredits, not here. The caller
// schedules the save.
bool Credits::ApplyChange(const std::string& creditName, double value, const std::string& placement,
                          TransactionId& id) {
  if (value == 0) return false;
  const bool known = persistenceManager->ContainsCredit(creditName);
  // A credit not known yet counts from 0.
  const double before = known ? persistenceManager->GetCredit(creditName) : 0.0;
  if (RefuseUnlessFinite(creditName, before, value)) return false;
  persistenceManager->SetCredit(creditName, before + value);

  // The id is drawn only in the other branch, so a call whose changes are all summed never
  // generates one.
  if (cumulativeTransactions && IsCumulative(placement)) {
    (*cumulativeTransactions)[{creditName, placement}] += value;
  } else {
    creditsAnalytics->LogVirtualTransaction(id.Get(), creditName, before, value, placement);
  }
  // Raised after the new balance is set, so a listener that asks for the value gets the new one.
  creditChangedEvent.Invoke(creditName);
  return true;
}

bool Credits::IsCumulative(const std::string& placement) const {
  return std::find(cumulativeTransactionsPlacements.begin(), cumulativeTransactionsPlacements.end(), placement) !=
         cumulativeTransactionsPlacements.end();
}

bool Credits::RefuseUnlessFinite(const std::string& creditName, double before, double value) {
  // The sum is tested as well as the change, because two finite numbers can overflow: 1e308 +
  // 1e308 is infinite.
  if (std::isfinite(value) && std::isfinite(before + value)) return false;
  engine::Log::Error("Credits: refused to change " + creditName + " by " + engine::DoubleToText(value) +
                     ": the balance would not be a finite number");
  return true;
}

}  // namespace KorvixGames
