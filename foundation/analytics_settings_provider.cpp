/*
 * Builds the provider with both settings in place by moving the by-value arguments into the
 * members; the event starts default-constructed.
 */
#include "foundation/analytics_settings_provider.h"

#include <utility>

namespace Plumvale2 {

AnalyticsSettingsProvider::AnalyticsSettingsProvider(std::shared_ptr<KorvixGames::IAnalytics> analytics,
                                                     std::vector<std::string> placements)
    : analytics(std::move(analytics)), placements(std::move(placements)) {}

}  // namespace Plumvale2
