/*
 * Turns ad happenings into analytics calls. Parameter lists are built on the spot and handed to
 * the IAnalytics passed in, so apart from the random generator the one thing kept between calls is
 * the impression id. Sending an impression draws a new id and stores it; the click and completion
 * events send that stored id, which ties them to their impression. The impression therefore has to
 * go out first. Cache, lost-impression and revenue events neither read nor change the id.
 */
#include "ads/analytics_events.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace KorvixGames::MaxMediator {

namespace {
constexpr const char* kAdNetwork = "MaxSdk";
// Revenue is labelled with this code and passed on unconverted, so the amounts given to
// SendImpressionSuccessEvent have to be in US dollars already.
constexpr const char* kCurrency = "USD";
}  // namespace

// One slot is shared by all ad types: a second impression overwrites the first, and later clicks
// and completions carry the newer id.
std::string AnalyticsEvents::impressionId;

std::string AnalyticsEvents::NewGuid() {
  // Seeded once per thread, on first use; later calls continue the sequence. Threads share no
  // generator state, so no lock is needed.
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  std::uint64_t high = generator();
  std::uint64_t low = generator();
  // Version 4, variant 10xx.
  high = (high & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;
  // For example, a high half ending in abcd now ends in 4bcd, and a low half starting with f123
  // now starts with b123, giving xxxxxxxx-xxxx-4bcd-b123-xxxxxxxxxxxx.
  low = (low & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;
  // 32 hex digits, 4 hyphens and the closing null make 37.
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFULL));
  return text;
}

void AnalyticsEvents::SendCacheCompletedEvent(IAnalytics& analytics, const std::string& adType, bool isCacheSuccess,
                                              double cacheLoadTime) {
  // A failed load goes out under this name too, told apart by kcache_completed being 0.
  analytics.SendEvent("kx_ads_cache_completed", {
                                                    {"kadnetwork", kAdNetwork},
                                                    {"kadtype", adType},
                                                    {"kcache_load_time", cacheLoadTime},
                                                    {"kcache_completed", isCacheSuccess ? 1.0 : 0.0},
                                                    {"kcache_request_id", analytics.GenerateUniqueString()},
                                                    {"kbackfill_index", 0.0},
                                                });
}

void AnalyticsEvents::SendImpressionEvent(IAnalytics& analytics, const std::string& adType,
                                          const std::string& location, int impressionsThisSessionTotal,
                                          int impressionsSessionByPlacementId, int impressionsTotal) {
  impressionId = NewGuid();
  analytics.SendEvent("kx_ads_impression", {
                                               {"kadnetwork", kAdNetwork},
                                               {"kadnetwork_order", 0.0},
                                               {"kadtype", adType},
                                               {"kadlocation", location},
                                               {"kadsession_order", impressionsThisSessionTotal},
                                               {"kadsession_loc_order", impressionsSessionByPlacementId},
                                               {"kaduser_order", impressionsTotal},
                                               {"kimpression_id", impressionId},
                                           });
}

void AnalyticsEvents::SendLostImpressionEvent(IAnalytics& analytics, const std::string& adType,
                                              const std::string& location) {
  analytics.SendEvent("kx_ads_lost_impression", {{"kadlocation", location}, {"kadtype", adType}});
}

void AnalyticsEvents::SendImpressionClickedEvent(IAnalytics& analytics) {
  analytics.SendEvent("kx_ads_impression_clicked", {{"kimpression_id", impressionId}});
}

void AnalyticsEvents::SendImpressionCompletedEvent(IAnalytics& analytics, bool isCompleted) {
  analytics.SendEvent("kx_ads_impression_completed",
                      {{"kimpression_id", impressionId}, {"complete", isCompleted ? 1.0 : 0.0}});
}

void AnalyticsEvents::SendImpressionSuccessEvent(IAnalytics& analytics, const AdRevenueInfo& adInfo,
                                                 const std::string& adFormat) {
  // Sharing one list keeps the two events identical. The placement is not in it and travels
  // through LogAdImpression alone.
  const std::vector<AnalyticsParameter> parameters = {
      {"ad_platform", kAdNetwork},           {"ad_source", adInfo.NetworkName}, {"ad_unit_name", adInfo.AdUnitIdentifier},
      {"ad_format", adFormat},               {"currency", kCurrency},           {"value", adInfo.Revenue},
  };
  analytics.SendEvent("kx_ad_impression_revenue", parameters);
  analytics.SendEvent("ad_impression", parameters);
  analytics.LogAdImpression(adInfo.Revenue, kCurrency, adInfo.NetworkName, adInfo.AdUnitIdentifier, adInfo.Placement);
}

}  // namespace KorvixGames::MaxMediator
