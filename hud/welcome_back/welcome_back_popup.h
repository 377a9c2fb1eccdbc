#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/animation_event_receiver.h"
#include "engine/animator.h"
#include "engine/button.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "engine/text.h"
#include "hud/welcome_back/welcome_back_services.h"
#include "startup/back_key_action.h"

namespace Plumvale2::Popups::WelcomeBackPopup {

class WelcomeBackPopupController;

// View of "WelcomeBackPopup": what the tree earned while the game was closed, the time away, and
// OK or a rewarded video that doubles it. It starts in OK mode and switches once to the video when
// one is ready. The first press of either button takes both out of play; the exit animation ends
// in ClosePopup, and the back key closes it at once.
class WelcomeBackPopup final : public engine::Component, public engine::IAnimationEventReceiver {
 public:
  static constexpr const char* kSceneName = "WelcomeBackPopup";
  static constexpr const char* kScreen = "WelcomeBack_Screen";
  static constexpr const char* kMainScreen = "Main_Screen";
  static constexpr const char* kOutTrigger = "Out";
  static constexpr const char* kClosePopupEvent = "ClosePopup";

  // The scene's references; each button sits in a group object of its own (its parent).
  struct Wiring {
    engine::Animator* PopupAnimator = nullptr;
    engine::Text* TotalProfit = nullptr;
    engine::Text* TotalProfitDoubled = nullptr;
    engine::Text* TextOfflineTime = nullptr;
    engine::Button* ShowAdsButton = nullptr;
    engine::Button* OkButton = nullptr;
  };

  WelcomeBackPopup(const Wiring& wiring, WelcomeBackServices services);
  ~WelcomeBackPopup() override;
  WelcomeBackPopup(const WelcomeBackPopup&) = delete;
  WelcomeBackPopup& operator=(const WelcomeBackPopup&) = delete;

  double AdsMultiplier = 2;
  float backKeyDelay = 0.5f;
  std::function<void()> OnClickOk;
  std::function<void()> OnShowAds;
  std::function<void()> OnClose;

  void ClosePopup();
  void PopupAnimationOut();
  void TurnAdsModeOn();
  void TurnAdsModeOff();
  void UpdateProfitTexts(double totalProfit);
  void UpdateTimerText(const std::string& text);
  void SetScreenAnalytics(const std::string& screen);
  void OnClickOkButton();
  void ShowAdsButtonCallback();

  // False once a button was pressed or the popup closed.
  bool ChoicesInPlay() const { return choicesInPlay && !closed; }
  bool IsClosed() const { return closed; }
  const WelcomeBackServices& Services() const { return services; }
  WelcomeBackPopupController* Controller() const { return welcomeBackPopupController.get(); }

  void OnAnimationEvent(const engine::AnimationEvent& event) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void TakeChoicesOutOfPlay();
  void SetGroupActive(engine::Button* button, bool active);

  engine::Handle<engine::Animator> PopupAnimator;
  engine::Handle<engine::Text> TotalProfit, TotalProfitDoubled, TextOfflineTime;
  engine::Handle<engine::Button> ShowAdsButton, OkButton;
  WelcomeBackServices services;
  std::unique_ptr<WelcomeBackPopupController> welcomeBackPopupController;
  engine::Subscription adsClick, okClick;
  BackKeyAction backKeyAction;
  engine::Color doubledColor = engine::Color::White();  // as the scene set it, for the video mode
  bool backKeyRegistered = false;
  bool choicesInPlay = true;
  bool closed = false;
};

}  // namespace Plumvale2::Popups::WelcomeBackPopup
