#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/i_analytics.h"
#include "foundation/i_analytics_settings_provider.h"
#include "storage/credits_persistence_manager.h"
#include "storage/i_credits.h"
#include "storage/i_credits_analytics.h"
#include "storage/i_credits_config_provider.h"
#include "storage/i_database_provider.h"

namespace KorvixGames {

// The wallet. Every change is reported to analytics as a virtual transaction, except those of
// the cumulative placements, which are summed per (credit, placement) and reported when asked.
// A change that would leave a balance that is not a finite number is refused with an error
// logged, so nothing non-finite is ever stored or reported.
//
// The wallet does not hear the application by itself: whoever creates it forwards focus changes
// and quit to OnApplicationFocus / OnApplicationQuit (see foundation/application_state_relay.h).
class Credits final : public ICredits {
 public:
  // Reports every change at once. Throws when the database provider is not ready, and
  // std::invalid_argument "Analytics can not be null" without analytics.
  Credits(std::shared_ptr<ICreditsConfigProvider> creditsConfigProvider,
          std::shared_ptr<Database::IDatabaseProvider> databaseProvider, std::shared_ptr<IAnalytics> analytics);
  // The game's form: analytics and the cumulative placements from the settings, whose
  // OnLogCumulativeTransaction reports a sum.
  Credits(std::shared_ptr<ICreditsConfigProvider> creditsConfigProvider,
          std::shared_ptr<Database::IDatabaseProvider> databaseProvider,
          std::shared_ptr<Plumvale2::IAnalyticsSettingsProvider> analyticsSettingsProvider);
  ~Credits() override;
  Credits(const Credits&) = delete;
  Credits& operator=(const Credits&) = delete;

  CreditChanged& CreditChangedEvent() override { return creditChangedEvent; }
  std::vector<std::string> CreditKeys() const override;
  double GetCreditValue(const std::string& creditName) const override;
  void AddCredits(const std::string& creditName, double value, const std::string& source) override;
  void AddCredits(const CreditAmounts& credits, const std::string& placement) override;
  void SetCredits(const std::string& creditName, double value, const std::string& placement) override;
  bool ExchangeCredits(const CreditAmounts& toSpend, const CreditAmounts& toReceive, const std::string& source) override;
  bool PlayerHasCredits(const CreditAmounts& credits) const override;
  void SaveCredits() override { persistenceManager->SaveCredits(); }
  CreditsSaving& CreditsSavingEvent() override { return persistenceManager->Saving; }
  engine::Task<void> Init() override;

  // Reports the summed change of (credit, placement), if any, and starts the sum again.
  void LogCumulativeTransaction(const std::string& creditName, const std::string& placement);

  void OnApplicationFocus(bool hasFocus) { persistenceManager->OnApplicationFocus(hasFocus); }
  void OnApplicationQuit() { persistenceManager->OnApplicationQuit(); }

  bool IsInitialized() const { return persistenceManager->IsInitialized(); }
  bool SavePending() const { return persistenceManager->SavePending(); }

 private:
  // A transaction id drawn only when a change first needs one, so swipes into cumulative
  // placements never pay for it.
  class TransactionId {
   public:
    explicit TransactionId(ICreditsAnalytics& analytics) : analytics_(analytics) {}
    const std::string& Get() {
      if (!id_) id_ = analytics_.GenerateUniqueString();
      return *id_;
    }

   private:
    ICreditsAnalytics& analytics_;
    std::optional<std::string> id_;
  };

  // One change; true when it changed a balance.
  bool ApplyChange(const std::string& creditName, double value, const std::string& placement, TransactionId& id);
  bool IsCumulative(const std::string& placement) const;
  static bool RefuseUnlessFinite(const std::string& creditName, double before, double value);

  std::shared_ptr<Persistence::CreditsPersistenceManager> persistenceManager;
  std::shared_ptr<ICreditsAnalytics> creditsAnalytics;
  CreditChanged creditChangedEvent;
  std::optional<std::map<std::pair<std::string, std::string>, double>> cumulativeTransactions;
  std::vector<std::string> cumulativeTransactionsPlacements;
  std::shared_ptr<Plumvale2::IAnalyticsSettingsProvider> analyticsSettingsProvider;
  Plumvale2::IAnalyticsSettingsProvider::CumulativeTransactionEvent::Token cumulativeToken = 0;
};

}  // namespace KorvixGames
