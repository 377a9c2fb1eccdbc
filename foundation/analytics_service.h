#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/i_analytics.h"
#include "foundation/i_analytics_system.h"
#include "foundation/i_logger.h"

namespace KorvixGames {

// Checks events against the backends' common limits, logs a readable line under the analytics
// tag and hands each call to every backend in the order they were added. Main thread only.
class AnalyticsService final : public IAnalytics {
 public:
  // Inclusive limits; lengths in UTF-16 code units, as the backends count them.
  static constexpr std::size_t kMaxEventNameLength = 40;
  static constexpr std::size_t kMaxParameterCount = 25;
  static constexpr std::size_t kMaxParameterNameLength = 40;
  static constexpr std::size_t kMaxParameterValueLength = 100;

  explicit AnalyticsService(std::shared_ptr<ILogger> logger);

  void AddAnalyticsSystem(std::shared_ptr<IAnalyticsSystem> system);
  const std::vector<std::shared_ptr<IAnalyticsSystem>>& AnalyticsSystems() const { return analyticsSystems; }

  void SetScreen(const std::string& screenName) override;
  void SetUserProperty(const std::string& propertyName, const std::string& propertyValue) override;
  void LogPurchase(const std::string& purchaseEvent, const Product& product, bool isValid) override;
  void SendEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& eventParameters) override;
  void LogAdImpression(double value, const std::string& currencyCode, const std::string& adNetwork,
                       const std::string& unitId, const std::string& placementId) override;
  std::string GenerateUniqueString() override;

  // "[name:" + one indented "key=value," line per parameter (last comma dropped) + "]".
  static std::string EventLogLine(const std::string& eventName, const std::vector<AnalyticsParameter>& eventParameters);
  // UTF-16 code units of UTF-8 text: one per code point, two beyond the basic plane.
  static std::size_t Utf16Length(std::string_view utf8);

 private:
  // Throws std::runtime_error with the message of the first broken limit.
  static void CheckLimits(const std::string& eventName, const std::vector<AnalyticsParameter>& eventParameters);

  std::vector<std::shared_ptr<IAnalyticsSystem>> analyticsSystems;
  std::shared_ptr<ILogger> logger;
};

}  // namespace KorvixGames
