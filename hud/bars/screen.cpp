/*
 * Looks analytics up once in Start, then sends the screen's name on later enablings.
 */
#include "hud/bars/screen.h"

#include "foundation/i_analytics.h"
#include "hud/bars/analytics_constants.h"
#include "hud/bars/service_lookup.h"

namespace Plumvale2::Popups {

void Screen::Start() {
  analytics = Hud::LookupService<KorvixGames::IAnalytics>("Screen", "IAnalytics", "the screen reports");
  wasStarted = true;
}

void Screen::OnEnable() {
  if (!wasStarted || !analytics) return;
  // ScreenTest expects this order: the user property, then the screen.
  analytics->SetUserProperty(Hud::AnalyticsConstants::CURRENT_SCREEN, ScreenName);
  analytics->SetScreen(ScreenName);
}

}  // namespace Plumvale2::Popups
