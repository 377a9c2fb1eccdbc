#pragma once

#include <memory>

#include "engine/subscription.h"
#include "features/ui/power_rain_analytics.h"
#include "foundation/i_ui_controller.h"
#include "foundation/i_ui_mediator.h"

namespace GameEconomy {
class IGameEconomyController;
}
namespace Plumvale2::Ads {
class IAdsService;
}

namespace Plumvale2::PowerRain::UI {

class PowerRainUI;

// The power-rain panel's logic. Make-rain and the video act only while the rain is Ready: during
// a rain both are off, at three videos the video is off, and the video is off from a press until
// the ad answers (a video not watched changes nothing).
class PowerRainUIController final : public UIService::IUIController {
 public:
  static constexpr const char* kVideoPlacement = "power_rain";

  PowerRainUIController(PowerRainUI& powerRainUI, std::shared_ptr<::GameEconomy::IGameEconomyController> economy,
                        std::shared_ptr<UIService::IUIMediator> uiMediator, std::shared_ptr<Ads::IAdsService> ads,
                        std::shared_ptr<KorvixGames::IAnalytics> analytics);
  ~PowerRainUIController() override;
  PowerRainUIController(const PowerRainUIController&) = delete;
  PowerRainUIController& operator=(const PowerRainUIController&) = delete;

  // Starts the power-rain timers of this run (charging, or a rain resumed from its clock).
  void Init() override;
  void Destroy() override;

  void MakeRain();
  void WatchVideo();
  void OnFocusRegained();
  void ScreenOpened();
  // The buttons' pressable state from the rain's state, the videos, the ad and the click lock.
  void RefreshButtons();
  // The bar and the video group, again (an animator forgets its state while hidden).
  void ShowMultiplier();

  bool CanMakeRain() const;
  bool CanWatchVideo() const;
  bool VideoPending() const { return *videoPending; }

 private:
  void OnRainEnded();

  PowerRainUI& powerRainUI;
  std::shared_ptr<::GameEconomy::IGameEconomyController> economy;
  std::shared_ptr<UIService::IUIMediator> uiMediator;
  std::shared_ptr<Ads::IAdsService> ads;
  Analytics::PowerRainAnalytics analytics;
  // Shared with the ad's callback, which may answer after the panel is gone.
  std::shared_ptr<bool> videoPending = std::make_shared<bool>(false);
  engine::Subscription makeRainClicked, videoClicked, bonusEnded, bonusStarted, cooldownEnded, cooldownStarted;
  bool initialised = false;
};

}  // namespace Plumvale2::PowerRain::UI
