#pragma once

#include <string>
#include <vector>

#include "foundation/analytics_parameter.h"
#include "foundation/product.h"

namespace KorvixGames {

// One analytics backend; the facade hands every event to each backend in the order added.
class IAnalyticsSystem {
 public:
  virtual ~IAnalyticsSystem() = default;

  virtual void Initialize() = 0;
  virtual void SendEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& eventParameters) = 0;
  virtual void SetUserProperty(const std::string& propertyName, const std::string& propertyValue) = 0;
  virtual void SetScreen(const std::string& screenName) = 0;
  virtual void LogPurchase(const std::string& purchaseEvent, const Product& product) = 0;
  virtual void LogAdImpression(double value, const std::string& currencyCode, const std::string& adNetwork,
                               const std::string& unitId, const std::string& placementId) = 0;
};

}  // namespace KorvixGames
