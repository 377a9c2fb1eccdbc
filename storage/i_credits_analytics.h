/*
 * Reporting interface for wallet transactions: the id, credit, amounts and source arrive as plain
 * arguments, so an implementation needs no access to the balances themselves.
 */
#pragma once

#include <string>

namespace KorvixGames {

// How the wallet reports its transactions.
class ICreditsAnalytics {
 public:
  // Lets an implementation be destroyed through a pointer to this interface.
  virtual ~ICreditsAnalytics() = default;

  virtual void LogNoCurrency(const std::string& transactionId, const std::string& transactionCredit, double creditCurrent,
                             double creditDelta, const std::string& transactionSource) = 0;
  virtual void LogVirtualTransaction(const std::string& transactionId, const std::string& transactionCredit,
                                     double creditCurrent, double creditDelta, const std::string& transactionSource) = 0;
  virtual std::string GenerateUniqueString() = 0;
};

}  // namespace KorvixGames
