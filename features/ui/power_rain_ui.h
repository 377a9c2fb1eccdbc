#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/image.h"
#include "engine/owned_event.h"
#include "engine/subscription.h"
#include "engine/text.h"
#include "foundation/i_ui_mediator.h"
#include "hud/bottom_panels.h"

namespace Plumvale2::PowerRain::UI {

class PowerRainUIController;

// The bottom bar's power-rain panel: make-rain, the rewarded video that doubles the coming
// rain's multiplier up to three times, and the multiplier bar. The view sits on an object that
// stays active (its start is what begins charging in a run, and it hears focus changes); its
// `content` is what the bar opens and CloseBottomUIEvent hides.
class PowerRainUI final : public engine::Component, public Hud::IPowerRainPanel {
 public:
  // The make-rain button's lock after a press, in game time.
  static constexpr float clickDelay = 0.5f;

  struct References {
    engine::GameObject* content = nullptr;
    engine::Button* makeRainButton = nullptr;
    engine::Button* watchAdButton = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Animator* AdsMultiplierBarAnimator = nullptr;
    engine::Animator* RewardedGroupAnimator = nullptr;
    // The bar's steps (2x, 4x, 8x, 16x), lit up to the current multiplier, and its label.
    std::vector<engine::Image*> multiplierSteps;
    engine::Text* multiplierText = nullptr;
    // What the video group shows at three videos.
    engine::GameObject* maxLabel = nullptr;
  };

  explicit PowerRainUI(References references);
  ~PowerRainUI() override;

  engine::OwnedEvent<PowerRainUI> OnMakeRainButtonClicked;
  engine::OwnedEvent<PowerRainUI> OnVideoAdButtonClicked;
  // Raised when the bar opens the panel (the builder closes the sibling panel on it).
  engine::OwnedEvent<PowerRainUI> Opened;

  // Called by the bottom bar once it has opened the panel: shows it and sends "money_rain_popup".
  void ScreenOpened() override;
  void Hide();
  bool IsOpen() const;

  void MakeRainButtonClicked();
  void VideoAdButtonClicked();

  // What the controller shows.
  void SetMakeRainPressable(bool pressable);
  void SetVideoPressable(bool pressable);
  void ShowMultiplier(int multiplier);
  void SetRewardedGroupTrigger(const char* trigger);
  bool MakeRainLocked() const { return makeRainLocked; }
  // The end of the click lock.
  void UnlockMakeRain();

  PowerRainUIController* Controller() const { return powerRainUIController.get(); }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;

 private:
  void CloseClicked();

  engine::Handle<engine::GameObject> content;
  engine::Handle<engine::Button> makeRainButton, watchAdButton, closeButton;
  engine::Handle<engine::Animator> AdsMultiplierBarAnimator, RewardedGroupAnimator;
  std::vector<engine::Handle<engine::Image>> multiplierSteps;
  engine::Handle<engine::Text> multiplierText;
  engine::Handle<engine::GameObject> maxLabel;
  std::shared_ptr<UIService::IUIMediator> uiMediator;
  UIService::IUIMediator::ListenerToken closeBottomToken;
  std::unique_ptr<PowerRainUIController> powerRainUIController;
  std::vector<engine::Subscription> clicks;
  bool makeRainLocked = false;
};

}  // namespace Plumvale2::PowerRain::UI
