#pragma once

#include <memory>

#include "engine/date_time.h"
#include "foundation/analytics_service.h"
#include "foundation/i_app_analytics.h"
#include "foundation/i_logger.h"

namespace KorvixGames {

// Builds the analytics service, initialises its backends, sets the "creation_date" user
// property and sends the install event once per installation. Main thread only.
class AppAnalytics final : public IAppAnalytics {
 public:
  static constexpr const char* kCreationDateKey = "kx_creation_date";
  static constexpr const char* kNotFirstSessionKey = "KXFirebaseNotFirstSession";

  // Notes when the process started (now minus the real time since start-up).
  explicit AppAnalytics(std::shared_ptr<ILogger> logger);

  std::shared_ptr<IAnalytics> Analytics() const override { return analytics; }
  void Init() override;
  void AddAnalyticsSystem(std::shared_ptr<IAnalyticsSystem> system) override;

 private:
  std::shared_ptr<AnalyticsService> analytics;
  engine::DateTime appInitializationTime;  // local
};

}  // namespace KorvixGames
