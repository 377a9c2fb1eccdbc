/*
 * Works out what the popup shows, waits for a rewarded video and settles its answer. The
 * constructor connects itself to the view, reads profit and time from the economy, and starts in
 * OK mode with a poll that may switch to the video. Pressing the video button hands the ads
 * service a callback with shared ownership of all it needs to pay and report. The shared claim
 * makes that settlement happen once, and the view is only animated if it still exists.
 */
#include "hud/welcome_back/welcome_back_popup_controller.h"

#include <algorithm>
#include <utility>

#include "ads/i_ads_service.h"
#include "audio/i_audio_service.h"
#include "audio/sound_names.h"
#include "economy/economy_analytics.h"
#include "economy/i_game_economy_controller.h"
#include "economy/i_game_state_on_closing.h"
#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/text_format.h"
#include "hud/welcome_back/welcome_back_popup.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::Popups::WelcomeBackPopup {

// The view must have an economy, which its Awake checks first; the pointer is used here without
// another check.
WelcomeBackPopupController::WelcomeBackPopupController(WelcomeBackPopup& view)
    : welcomeBackPopup(view), gameEconomyController(view.Services().economy) {
  const auto& services = view.Services();
  if (services.audio) services.audio->PlayAudio(Plumvale2::Audio::SoundNames::SFX_POPUP_OPEN, false, false);
  analytics = gameEconomyController->Analytics();
  hasWatchedAd = false;
  // The lambdas hold this object's address. The view owns the controller and clears them in
  // OnDestroy.
  welcomeBackPopup.OnShowAds = [this] { ShowRewardedAds(); };
  welcomeBackPopup.OnClose = [this] { ClosePopup(); };
  welcomeBackPopup.OnClickOk = [this] { LogWelcomeBackAnalyticsEvent(); };
  // Without a session-end record nothing was earned offline, and the economy cannot say how long.
  if (services.sessionEnd && services.sessionEnd->HasSessionEndState()) {
    secondsAway = gameEconomyController->GetTotalTimePassedOffline();
    totalOfflineProfit = gameEconomyController->GetTotalOfflineProfit();
  } else {
    engine::Log::Warning("WelcomeBackPopup: there is no session-end record; nothing earned offline is shown.");
  }
  // With no record, both fields keep their initial 0, so the texts still get a value.
  welcomeBackPopup.UpdateProfitTexts(totalOfflineProfit);
  welcomeBackPopup.UpdateTimerText(GetTotalOfflineTime());
  TryToTurnAdsOn();
}

std::string WelcomeBackPopupController::FormatOfflineTime(int seconds) {
  // Negative input becomes 0 first. For 3725: 3725 / 3600 is 1 hour, 3725 / 60 is 62 and 62 % 60
  // leaves 2 minutes, and 3725 % 60 leaves 5 seconds, giving "01:02:05".
  const long long total = std::max(seconds, 0);
  const long long hours = total / 3600;
  const long long minutes = total / 60 % 60;
  return engine::Format("{0:D2}:{1:D2}:{2:D2}", hours, minutes, total % 60);
}

std::string WelcomeBackPopupController::GetTotalOfflineTime() const { return FormatOfflineTime(secondsAway); }

void WelcomeBackPopupController::TryToTurnAdsOn() {
  // OK mode comes first, so the player has a way out even when no ads service or video turns up.
  welcomeBackPopup.TurnAdsModeOff();
  auto ads = welcomeBackPopup.Services().ads;
  if (!ads) {
    engine::Log::Warning("WelcomeBackPopup: no ads service; the popup stays in its OK mode.");
    return;
  }
  // The poll outlives this call, so it gets a handle it can test instead of a reference to the
  // view.
  engine::Handle<WelcomeBackPopup> view(&welcomeBackPopup);
  welcomeBackPopup.Routines().Start(
      [view, ads = std::move(ads)](std::stop_token token) { return PollForVideo(view, ads, std::move(token)); });
}

engine::Task<void> WelcomeBackPopupController::PollForVideo(engine::Handle<WelcomeBackPopup> view,
                                                            std::shared_ptr<Plumvale2::Ads::IAdsService> ads,
                                                            std::stop_token token) {
  while (true) {
    // Looked up again after every wait, because the popup may have closed or a button been pressed
    // meanwhile.
    WelcomeBackPopup* popup = view.Get();
    if (popup == nullptr || !popup->ChoicesInPlay()) co_return;
    // Checked before the first wait, so a video that is ready at opening is offered without the
    // delay.
    if (ads->HasRewardedVideo()) {
      popup->TurnAdsModeOn();
      co_return;
    }
    co_await engine::Delay(kAdPollSeconds, engine::TimeKind::Real, token);
  }
}

void WelcomeBackPopupController::ShowRewardedAds() {
  const auto ads = welcomeBackPopup.Services().ads;
  if (!ads) {
    // The buttons are already out of play, so a missing service is settled as not watched;
    // otherwise nothing would start the exit animation.
    RewardedVideoCallback(false, claim, gameEconomyController, analytics, secondsAway, &welcomeBackPopup);
    return;
  }
  // Everything is captured by value. Copies of the callback share one claim, and economy and
  // analytics stay alive after the popup is gone.
  ads->ShowRewardedVideo(kRewardedPlacement,
                         [claim = claim, economy = gameEconomyController, analytics = analytics,
                          seconds = secondsAway, view = engine::Handle<WelcomeBackPopup>(&welcomeBackPopup)](
                             bool watched) { RewardedVideoCallback(watched, claim, economy, analytics, seconds, view); });
}

void WelcomeBackPopupController::RewardedVideoCallback(
    bool watched, const std::shared_ptr<Claim>& claim, const std::shared_ptr<GameEconomy::IGameEconomyController>& economy,
    const std::shared_ptr<GameEconomy::Analytics::EconomyAnalytics>& analytics, int secondsAway,
    engine::Handle<WelcomeBackPopup> view) {
  if (claim->answered) {
    engine::Log::Warning("WelcomeBackPopup: the rewarded video answered again; it was already settled.");
    return;
  }
  // Marked before paying, so an answer that arrives during the payment is turned away as well.
  claim->answered = true;
  if (watched) {
    economy->ProcessOfflineReward();
  } else {
    engine::Log::Info("WelcomeBackPopup: the rewarded video was not watched; the offline profit is not doubled.");
  }
  // Payment and event come before the view is looked up, so both happen even if the back key
  // closed the popup during the video.
  if (analytics) analytics->LogWelcomeBackEvent(watched, secondsAway);
  if (WelcomeBackPopup* popup = view.Get()) {
    if (auto* controller = popup->Controller()) controller->SetHasWatchedAd(watched);
    popup->PopupAnimationOut();
  }
}

void WelcomeBackPopupController::LogWelcomeBackAnalyticsEvent() {
  // Runs on the OK press. The flag is still false then, since only a video's answer sets it and
  // one press rules out the other.
  if (analytics) analytics->LogWelcomeBackEvent(hasWatchedAd, secondsAway);
}

// Reached through the view's OnClose, after the view has marked itself closed and given up its
// back-key action.
void WelcomeBackPopupController::ClosePopup() {
  if (const auto& loader = welcomeBackPopup.Services().sceneLoader) {
    loader->UnloadScene(WelcomeBackPopup::kSceneName);
  } else {
    engine::Log::Error("WelcomeBackPopup: no ISceneLoader was given; the scene is unloaded directly.");
    engine::SceneManager::UnloadScene(WelcomeBackPopup::kSceneName);
  }
}

}  // namespace Plumvale2::Popups::WelcomeBackPopup
