#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "foundation/i_analytics.h"

namespace Plumvale2 {

// The analytics settings of the credits wallet: where to report, which placements are summed
// instead of reported one by one, and the callback that reports such a sum (credit, placement).
class IAnalyticsSettingsProvider {
 public:
  using CumulativeTransactionEvent = engine::Event<const std::string&, const std::string&>;

  virtual ~IAnalyticsSettingsProvider() = default;

  virtual std::shared_ptr<KorvixGames::IAnalytics> Analytics() const = 0;
  virtual const std::vector<std::string>& CumulativeTransactionsPlacements() const = 0;
  // The wallet adds its reporting to it; the HUD raises it.
  virtual CumulativeTransactionEvent& OnLogCumulativeTransaction() = 0;
};

}  // namespace Plumvale2
