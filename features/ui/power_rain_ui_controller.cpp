/*
 * Decides when a rain or a rewarded video may start and carries both out on the economy's rain.
 * Clicks from the view lead to MakeRain and WatchVideo, which check the matching Can method again
 * before acting, while rain events lead back to RefreshButtons. State, video count and multiplier
 * are read anew each time; the pending-video flag is kept here. Init needs an economy that has a
 * rain controller.
 */
#include "features/ui/power_rain_ui_controller.h"

#include <cmath>

#include "ads/i_ads_service.h"
#include "economy/i_game_economy_controller.h"
#include "engine/handle.h"
#include "engine/log.h"
#include "features/power_rain_controller.h"
#include "features/ui/make_rain_button_ui_event.h"
#include "features/ui/power_rain_animations.h"
#include "features/ui/power_rain_ui.h"
#include "foundation/events/ui_events.h"

namespace Plumvale2::PowerRain::UI {

namespace {
// Each video doubles a base of 2: 0 videos give 1 << 1 = 2, 2 give 8 and 3 give 16.
int MultiplierFor(int videosWatched) { return 1 << (videosWatched + 1); }
}  // namespace

PowerRainUIController::PowerRainUIController(PowerRainUI& powerRainUI,
                                             std::shared_ptr<::GameEconomy::IGameEconomyController> economy,
                                             std::shared_ptr<UIService::IUIMediator> uiMediator,
                                             std::shared_ptr<Ads::IAdsService> ads,
                                             std::shared_ptr<KorvixGames::IAnalytics> analytics)
    : powerRainUI(powerRainUI),
      economy(std::move(economy)),
      uiMediator(std::move(uiMediator)),
      ads(std::move(ads)),
      analytics(std::move(analytics)) {}

PowerRainUIController::~PowerRainUIController() { Destroy(); }

void PowerRainUIController::Init() {
  if (initialised) return;
  initialised = true;
  makeRainClicked = powerRainUI.OnMakeRainButtonClicked.Add([this] { MakeRain(); });
  videoClicked = powerRainUI.OnVideoAdButtonClicked.Add([this] { WatchVideo(); });
  PowerRainController& rain = *economy->PowerRainController();
  bonusEnded = rain.BonusTimerEnded.Add([this](int) { OnRainEnded(); });
  bonusStarted = rain.BonusTimerStarted.Add([this](int) { RefreshButtons(); });
  cooldownEnded = rain.CooldownTimerEnded.Add([this] { RefreshButtons(); });
  cooldownStarted = rain.CooldownTimerStarted.Add([this] { RefreshButtons(); });
  // Runs after the subscriptions above, so timer events it raises already reach this controller.
  rain.CheckPowerRainTimers();
  ShowMultiplier();
  RefreshButtons();
}

void PowerRainUIController::Destroy() {
  if (!initialised) return;
  initialised = false;
  makeRainClicked.Reset();
  videoClicked.Reset();
  bonusEnded.Reset();
  bonusStarted.Reset();
  cooldownEnded.Reset();
  cooldownStarted.Reset();
}

bool PowerRainUIController::CanMakeRain() const {
  PowerRainController* rain = economy->PowerRainController();
  // A pending video blocks the rain too, so its reward cannot arrive after the rain it was meant
  // for has begun.
  return rain && rain->GetPowerRainState() == PowerRainState::Ready && !*videoPending;
}

// The ads service may be null, so it is tested before HasRewardedVideo is reached; && stops at the
// first false.
bool PowerRainUIController::CanWatchVideo() const {
  PowerRainController* rain = economy->PowerRainController();
  return rain && ads && rain->GetPowerRainState() == PowerRainState::Ready && !*videoPending &&
         rain->GetPowerRainMultiplierController().VideosWatched() < PowerRainMultiplierController::maxVideos &&
         ads->HasRewardedVideo();
}

void PowerRainUIController::RefreshButtons() {
  powerRainUI.SetMakeRainPressable(CanMakeRain());
  powerRainUI.SetVideoPressable(CanWatchVideo());
}

void PowerRainUIController::ShowMultiplier() {
  PowerRainController* rain = economy->PowerRainController();
  if (!rain) return;
  powerRainUI.ShowMultiplier(rain->BonusMultiplier);
  powerRainUI.SetRewardedGroupTrigger(rain->GetPowerRainMultiplierController().VideosWatched() > 2
                                          ? PowerRainAnimations::PowerRainRewardedMAX
                                          : PowerRainAnimations::PowerRainRewardedAvailable);
}

void PowerRainUIController::MakeRain() {
  if (!CanMakeRain()) {
    engine::Log::Info("[POWER-RAIN] Make rain ignored: the rain is not ready.");
    RefreshButtons();
    return;
  }
  PowerRainController& rain = *economy->PowerRainController();
  rain.MakeRain();
  // The call alone is not taken as proof that it rains: without the Raining state, no event and no
  // analytics entry go out.
  if (rain.CurrentState() != PowerRainState::Raining) {
    RefreshButtons();
    return;
  }
  const int videos = rain.GetPowerRainMultiplierController().VideosWatched();
  if (uiMediator) {
    uiMediator->DispatchEvent(MakeRainButtonUIEvent(MultiplierFor(videos)));
    uiMediator->DispatchEvent<UIService::Events::CloseBottomUIEvent>();
  }
  // The logged number is the power of two: 8 gives log2 = 3, and lround keeps a result a hair
  // under 3 from being cut to 2.
  analytics.LogPowerRainActivated(static_cast<int>(std::lround(std::log2(rain.BonusMultiplier))));
  RefreshButtons();
}

void PowerRainUIController::WatchVideo() {
  if (!CanWatchVideo()) {
    RefreshButtons();
    return;
  }
  *videoPending = true;
  // With the flag set, both buttons go off before the ad is asked for.
  RefreshButtons();
  // The ad may answer after the panel is gone: the reward goes to the economy's rain either way.
  engine::Handle<PowerRainUI> view(&powerRainUI);
  // Holds its own economy and flag instead of this, which may be deleted by the time the ad
  // answers. The flag is cleared first, since both Can methods refuse while it is set.
  ads->ShowRewardedVideo(kVideoPlacement, [view, economy = economy, pending = videoPending](bool success) {
    *pending = false;
    PowerRainController* rain = economy->PowerRainController();
    // Checked again because time has passed since the press; a video counts only toward a rain
    // still waiting to start.
    if (success && rain && rain->GetPowerRainState() == PowerRainState::Ready)
      rain->GetPowerRainMultiplierController().AddVideoWatched();
    if (PowerRainUI* panel = view.Get())
      if (PowerRainUIController* controller = panel->Controller()) {
        controller->ShowMultiplier();
        controller->RefreshButtons();
      }
  });
}

void PowerRainUIController::OnFocusRegained() {
  // Events raised by this check come back through the subscriptions made in Init, so the buttons
  // need no refresh here.
  if (PowerRainController* rain = economy->PowerRainController()) rain->CheckPowerRainTimers();
}

void PowerRainUIController::ScreenOpened() {
  analytics.LogPowerRainPopupOpened(ads && ads->HasRewardedVideo());
  ShowMultiplier();
  RefreshButtons();
}

void PowerRainUIController::OnRainEnded() {
  ShowMultiplier();
  RefreshButtons();
}

}  // namespace Plumvale2::PowerRain::UI
