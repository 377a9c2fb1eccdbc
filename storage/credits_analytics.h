#pragma once

#include <memory>
#include <string>

#include "foundation/i_analytics.h"
#include "storage/i_credits_analytics.h"

namespace KorvixGames {

// Sends the wallet's transactions as "kx_virtual_transaction" and "kx_no_currency" events.
class CreditsAnalytics final : public ICreditsAnalytics {
 public:
  // Throws std::invalid_argument "Analytics can not be null" without analytics.
  explicit CreditsAnalytics(std::shared_ptr<IAnalytics> analytics);

  void LogNoCurrency(const std::string& transactionId, const std::string& transactionCredit, double creditCurrent,
                     double creditDelta, const std::string& transactionSource) override;
  void LogVirtualTransaction(const std::string& transactionId, const std::string& transactionCredit,
                             double creditCurrent, double creditDelta, const std::string& transactionSource) override;
  std::string GenerateUniqueString() override;

 private:
  std::shared_ptr<IAnalytics> analytics;
};

}  // namespace KorvixGames
