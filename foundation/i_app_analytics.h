#pragma once

#include <memory>

#include "foundation/i_analytics.h"
#include "foundation/i_analytics_system.h"

namespace KorvixGames {

// The owner of the analytics facade and its backends.
class IAppAnalytics {
 public:
  virtual ~IAppAnalytics() = default;

  virtual std::shared_ptr<IAnalytics> Analytics() const = 0;
  virtual void Init() = 0;
  // Backends are added before Init, in the order they are to receive every call.
  virtual void AddAnalyticsSystem(std::shared_ptr<IAnalyticsSystem> system) = 0;
};

}  // namespace KorvixGames
