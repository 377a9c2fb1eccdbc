#pragma once

#include <string>

#include "ads/ad_revenue_info.h"
#include "foundation/i_analytics.h"

namespace KorvixGames::MaxMediator {

// The ad events of the mediator, each built afresh with its parameters in a fixed order.
class AnalyticsEvents {
 public:
  // The id of the latest impression event sent this run, "" before the first.
  static std::string impressionId;

  static void SendCacheCompletedEvent(IAnalytics& analytics, const std::string& adType, bool isCacheSuccess,
                                      double cacheLoadTime);
  static void SendImpressionEvent(IAnalytics& analytics, const std::string& adType, const std::string& location,
                                  int impressionsThisSessionTotal, int impressionsSessionByPlacementId,
                                  int impressionsTotal);
  static void SendLostImpressionEvent(IAnalytics& analytics, const std::string& adType, const std::string& location);
  static void SendImpressionClickedEvent(IAnalytics& analytics);
  static void SendImpressionCompletedEvent(IAnalytics& analytics, bool isCompleted);
  // "kx_ad_impression_revenue" and "ad_impression" with the same parameters, then the revenue to
  // the backends through LogAdImpression.
  static void SendImpressionSuccessEvent(IAnalytics& analytics, const AdRevenueInfo& adInfo,
                                         const std::string& adFormat);

  // A random identifier in its standard lower-case 8-4-4-4-12 form.
  static std::string NewGuid();
};

}  // namespace KorvixGames::MaxMediator
