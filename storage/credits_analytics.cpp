/*
 * Turns wallet transactions into analytics events. Each logging method packs its arguments into
 * named parameters and sends them at once through the shared IAnalytics, and nothing is kept
 * between calls.
 */
#include "storage/credits_analytics.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace KorvixGames {

CreditsAnalytics::CreditsAnalytics(std::shared_ptr<IAnalytics> analytics) : analytics(std::move(analytics)) {
  // Tests the member, since the parameter was moved into it. The later methods rely on this and do
  // not check again.
  if (!this->analytics) throw std::invalid_argument("Analytics can not be null");
}

// Uses its own event name and the "fail_" prefix, so failed transactions stay apart from completed
// ones in the recorded data.
void CreditsAnalytics::LogNoCurrency(const std::string& transactionId, const std::string& transactionCredit,
                                     double creditCurrent, double creditDelta, const std::string& transactionSource) {
  analytics->SendEvent("kx_no_currency", {AnalyticsParameter("fail_transaction_id", transactionId),
                                          AnalyticsParameter("fail_transaction_credit", transactionCredit),
                                          AnalyticsParameter("fail_credit_current", creditCurrent),
                                          AnalyticsParameter("fail_credit_delta", creditDelta),
                                          AnalyticsParameter("fail_transaction_source", transactionSource)});
}

// The delta is signed. For a single change the wallet passes the balance before it, so spending 15
// out of 40 arrives as 40 and -15.
void CreditsAnalytics::LogVirtualTransaction(const std::string& transactionId, const std::string& transactionCredit,
                                             double creditCurrent, double creditDelta,
                                             const std::string& transactionSource) {
  analytics->SendEvent("kx_virtual_transaction", {AnalyticsParameter("transaction_id", transactionId),
                                                  AnalyticsParameter("transaction_credit", transactionCredit),
                                                  AnalyticsParameter("credit_current", creditCurrent),
                                                  AnalyticsParameter("credit_delta", creditDelta),
                                                  AnalyticsParameter("transaction_source", transactionSource)});
}

// The caller decides how far an id reaches: the wallet passes the same one for all changes of an
// exchange.
std::string CreditsAnalytics::GenerateUniqueString() { return analytics->GenerateUniqueString(); }

}  // namespace KorvixGames
