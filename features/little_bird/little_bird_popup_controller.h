#pragma once

#include <memory>

#include "engine/subscription.h"
#include "features/little_bird/little_bird_services.h"

namespace Plumvale2::LittleBird {

class LittleBirdPopup;

// The popup's logic: what the bird's reward is, and paying it. The configuration's values are
// copied when it is made; the video's callback holds the economy, those values and a once-only
// claim, never the view, so a video that ends after the popup closed pays once and touches
// nothing that is gone.
class LittleBirdPopupController {
 public:
  static constexpr const char* sceneName = "AdBirdPopup";
  static constexpr const char* kRewardedPlacement = "little_bird_ad";

  // The reward as decided when the popup opened.
  struct Reward {
    bool isRewardHc = false;
    int birdDefaultRewardMultiplier = 1;
    int videoAdMultiplier = 1;
    int hcRewardWithoutAd = 0;
    int hcAdReward = 0;
  };

  explicit LittleBirdPopupController(LittleBirdPopup& view);
  ~LittleBirdPopupController();
  LittleBirdPopupController(const LittleBirdPopupController&) = delete;
  LittleBirdPopupController& operator=(const LittleBirdPopupController&) = delete;

  // Subscribes to the view and shows the reward; false (with an error line) without the
  // configuration or the popup's record, and the view then closes.
  bool Init();
  // Releases what Init subscribed.
  void Destroy();

  const Reward& GetReward() const { return reward; }

  // Pays `reward` once per claim: plain, or with the video's amounts.
  static void Grant(const std::shared_ptr<::GameEconomy::IGameEconomyController>& economy,
                    const std::shared_ptr<KorvixGames::IAnalytics>& analytics, const Reward& reward, bool withVideo);

 private:
  struct Claim {
    bool chosen = false;    // a button was taken
    bool answered = false;  // the video reported
  };

  void OnOk();
  void OnVideo();
  void OnClose();

  LittleBirdPopup& littleBirdPopup;
  LittleBirdServices services;
  Reward reward;
  bool hasConfig = false;
  bool hasRecord = false;
  std::shared_ptr<Claim> claim = std::make_shared<Claim>();
  engine::Subscription okSubscription, videoSubscription, closeSubscription;
};

}  // namespace Plumvale2::LittleBird
