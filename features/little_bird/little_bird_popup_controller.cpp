/*
 * Works out what the bird pays and grants it. The constructor gathers the configuration and the
 * tapped bird's record, and Init refuses to go on without both, then subscribes to the view and
 * shows the amount. OnOk grants at once, OnVideo only after the ad reports that it was watched.
 * Both go through claim, so one choice is taken and a video is settled once.
 */
#include "features/little_bird/little_bird_popup_controller.h"

#include <string>

#include "ads/i_ads_service.h"
#include "economy/i_game_economy_controller.h"
#include "engine/log.h"
#include "foundation/currency_abbreviator.h"
#include "foundation/i_analytics.h"
#include "features/little_bird/little_bird_analytics.h"
#include "features/little_bird/little_bird_popup.h"
#include "features/little_bird/little_bird_popup_arguments.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::LittleBird {

LittleBirdPopupController::LittleBirdPopupController(LittleBirdPopup& view)
    : littleBirdPopup(view), services(view.Services()) {
  if (const auto& config = view.Config()) {
    hasConfig = true;
    reward.birdDefaultRewardMultiplier = config->BirdDefaultRewardMultiplier;
    reward.videoAdMultiplier = config->VideoAdMultiplier;
    reward.hcRewardWithoutAd = config->HardCurrencyRewardWithoutAd;
    reward.hcAdReward = config->HardCurrencyAdReward;
  }
  if (services.sceneLoader) {
    if (const auto args = services.sceneLoader->GetSceneArgumentsAs<LittleBirdPopupArguments>(sceneName)) {
      // Kept apart from isRewardHc, where false is a valid answer (soft currency) and cannot also
      // mean that no record came.
      hasRecord = true;
      reward.isRewardHc = args->isHc;
    }
  }
}

LittleBirdPopupController::~LittleBirdPopupController() { Destroy(); }

bool LittleBirdPopupController::Init() {
  // Both checks come before the subscriptions, so a failed Init leaves no handler on the view.
  if (!hasConfig) {
    engine::Log::Error("AdBirdPopup: there is no valid LittleBirdConfig; the popup closes.");
    return false;
  }
  if (!hasRecord) {
    engine::Log::Error("AdBirdPopup: opened without its LittleBirdPopupArguments; the popup closes.");
    return false;
  }
  okSubscription = littleBirdPopup.OnOkButtonClicked.Add([this] { OnOk(); });
  videoSubscription = littleBirdPopup.OnVideoAdButtonClicked.Add([this] { OnVideo(); });
  closeSubscription = littleBirdPopup.OnClose.Add([this] { OnClose(); });
  littleBirdPopup.ShowReward(reward.isRewardHc);
  if (reward.isRewardHc) {
    // The amount shown is the one with the video. With 1 as the plain reward and 5 as the ad
    // reward, the popup shows 5 and OK grants 1.
    littleBirdPopup.SetAmountHC(std::to_string(reward.hcAdReward));
  } else {
    littleBirdPopup.SetAmountSC(Utils::CurrencyAbbreviator::Abbreviate(
        services.economy->GetBirdSoftCurrencyReward(reward.birdDefaultRewardMultiplier, reward.videoAdMultiplier)));
  }
  return true;
}

void LittleBirdPopupController::Destroy() {
  okSubscription.Reset();
  videoSubscription.Reset();
  closeSubscription.Reset();
}

// Works from its parameters alone, so the video callback can call it after the controller is gone.
// economy must not be null; the popup's Awake sees to that.
void LittleBirdPopupController::Grant(const std::shared_ptr<::GameEconomy::IGameEconomyController>& economy,
                                      const std::shared_ptr<KorvixGames::IAnalytics>& analytics, const Reward& reward,
                                      bool withVideo) {
  if (reward.isRewardHc) {
    economy->ProcessBirdHardCurrencyReward(withVideo ? reward.hcAdReward : reward.hcRewardWithoutAd);
  } else {
    // A plain claim passes 1 as the video multiplier: with multipliers 2 and 3, OK passes (2, 1)
    // and a watched video (2, 3).
    economy->ProcessBirdSoftCurrencyReward(reward.birdDefaultRewardMultiplier, withVideo ? reward.videoAdMultiplier : 1);
  }
  if (analytics) Analytics::LittleBirdAnalytics::LogBirdCollected(*analytics, withVideo);
}

void LittleBirdPopupController::OnOk() {
  if (claim->chosen) return;
  // Marked before the exit starts, because without an animator PopupAnimationOut closes the popup
  // within the call.
  claim->chosen = true;
  littleBirdPopup.PopupAnimationOut();
  Grant(services.economy, services.analytics, reward, false);
}

void LittleBirdPopupController::OnVideo() {
  if (claim->chosen) return;
  claim->chosen = true;
  littleBirdPopup.PopupAnimationOut();
  if (!services.ads) {
    engine::Log::Error("AdBirdPopup: no ads service; the video cannot be shown and nothing is granted.");
    return;
  }
  // The popup is already leaving and may be gone when the answer comes, so the callback captures
  // what it needs by value and not this.
  services.ads->ShowRewardedVideo(
      kRewardedPlacement,
      [claim = claim, economy = services.economy, analytics = services.analytics, reward = reward](bool watched) {
        if (claim->answered) {
          engine::Log::Warning("AdBirdPopup: the rewarded video answered again; it was already settled.");
          return;
        }
        // Set before granting and for an unwatched video too: after a false answer, a later true
        // grants nothing.
        claim->answered = true;
        if (watched) {
          Grant(economy, analytics, reward, true);
        } else {
          engine::Log::Info("AdBirdPopup: the rewarded video was not watched; nothing is granted.");
        }
      });
}

void LittleBirdPopupController::OnClose() {
  if (!services.sceneLoader) return;
  services.sceneLoader->UnloadSceneArguments(sceneName);
  services.sceneLoader->UnloadScene(sceneName);
}

}  // namespace Plumvale2::LittleBird
