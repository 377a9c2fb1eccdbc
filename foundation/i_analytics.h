#pragma once

#include <string>
#include <vector>

#include "foundation/analytics_parameter.h"
#include "foundation/product.h"

namespace KorvixGames {

// What game code reports analytics through. Main thread only.
class IAnalytics {
 public:
  virtual ~IAnalytics() = default;

  virtual void SetScreen(const std::string& screenName) = 0;
  virtual void SetUserProperty(const std::string& propertyName, const std::string& propertyValue) = 0;
  // Nothing is sent for an invalid purchase or in a development build.
  virtual void LogPurchase(const std::string& purchaseEvent, const Product& product, bool isValid) = 0;
  // An event that breaks a limit is logged as an error and dropped; the caller is not told.
  virtual void SendEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& eventParameters) = 0;
  virtual void LogAdImpression(double value, const std::string& currencyCode, const std::string& adNetwork,
                               const std::string& unitId, const std::string& placementId) = 0;
  // A transaction id: device id, local date-time and 10 random letters or digits.
  virtual std::string GenerateUniqueString() = 0;
};

}  // namespace KorvixGames
