/*
 * Keeps a button's interactable state in step with the ads service. Enabling finds the button and
 * the service, refreshes at once and starts a polling routine that disabling stops; SetHeld
 * refreshes between polls, so a change of hold shows without waiting for the next one.
 */
#include "ads/ui/rewarded_ad_responsive_button.h"

#include "ads/i_ads_service.h"
#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/task.h"
#include "foundation/game_services.h"

namespace Plumvale2::Ads::UI {

void RewardedAdResponsiveButton::OnEnable() {
  button = GetComponent<engine::Button>();
  if (!button) {
    engine::Log::Error("RewardedAdResponsiveButton: no button on " + gameObject()->Name());
    return;
  }
  if (!adsService) adsService = ServiceLocator::GameServices::GetService<IAdsService>();
  Refresh();
  // The routine goes through a handle and tests it after every wait, since the component may be
  // gone by then.
  engine::Handle<RewardedAdResponsiveButton> self(this);
  Routines().Start([self](std::stop_token token) -> engine::Task<void> {
    while (!token.stop_requested()) {
      co_await engine::Delay(kRefreshSeconds, engine::TimeKind::Unscaled, token);
      if (RewardedAdResponsiveButton* view = self.Get()) view->Refresh();
    }
  });
}

void RewardedAdResponsiveButton::OnDisable() { Routines().StopAll(); }

void RewardedAdResponsiveButton::Refresh() {
  if (engine::Button* b = button.Get()) b->SetInteractable(!held && adsService && adsService->HasRewardedVideo());
}

void RewardedAdResponsiveButton::SetHeld(bool value) {
  held = value;
  Refresh();
}

}  // namespace Plumvale2::Ads::UI
