#pragma once

#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/animation_event_receiver.h"
#include "engine/animator.h"
#include "engine/button.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "engine/task.h"
#include "engine/text.h"
#include "hud/welcome_back/welcome_back_services.h"
#include "startup/back_key_action.h"

namespace Popups::WelcomeBackManagers {

class ResourceFruitUI;

// View of "WelcomeBackPopup_Managers": the fruit and money the overseers collected while the game
// was closed, and a rewarded video that credits it all once more. The video button follows the
// ads service's readiness every 0.1 s while the popup is enabled. The first press of the video
// or OK button takes both out of play and starts the exit animation, which ends in ClosePopup.
// The video's callback holds the economy, not the view, and pays once, even when the popup has
// closed meanwhile.
class WelcomeBackManagers final : public engine::Component, public engine::IAnimationEventReceiver {
 public:
  static constexpr const char* adPlacement = "welcome_back_managers";
  static constexpr const char* sceneName = "WelcomeBackPopup_Managers";
  static constexpr const char* popupOutAnimation = "Out";
  static constexpr const char* kClosePopupEvent = "ClosePopup";
  static constexpr double kVideoPollSeconds = 0.1;

  // Makes one fruit row under the given parent.
  using FruitRowTemplate = std::function<ResourceFruitUI*(engine::GameObject* parent)>;

  struct Wiring {
    FruitRowTemplate fruitRowTemplate;
    engine::GameObject* fruitsContent = nullptr;
    engine::Text* collectedOfflineMoneyText = nullptr;
    engine::Text* doubledMoneyText = nullptr;
    engine::Button* videoAdButton = nullptr;
    engine::Button* okButton = nullptr;
    engine::Animator* popupAnimator = nullptr;
  };

  WelcomeBackManagers(Wiring wiring, Plumvale2::Popups::WelcomeBackServices services);
  WelcomeBackManagers(const WelcomeBackManagers&) = delete;
  WelcomeBackManagers& operator=(const WelcomeBackManagers&) = delete;

  float backKeyDelay = 0.5f;

  void ClosePopup();
  void VideoAdButtonListener();
  void OkButtonListener();
  void InstantiateFruits();
  void UpdateTexts();

  bool ChoicesInPlay() const { return choicesInPlay && !closed; }
  bool IsClosed() const { return closed; }
  const std::vector<ResourceFruitUI*>& FruitRows() const { return fruitRows; }

  void OnAnimationEvent(const engine::AnimationEvent& event) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Claim {
    bool answered = false;
  };

  static engine::Task<void> SetVideoAdButtonIteractibility(engine::Handle<WelcomeBackManagers> view,
                                                           std::shared_ptr<Plumvale2::Ads::IAdsService> ads,
                                                           std::stop_token token);
  static void VideoAdCallback(bool watched, const std::shared_ptr<Claim>& claim,
                              const std::shared_ptr<GameEconomy::IGameEconomyController>& economy);
  void TakeChoicesOutOfPlay();
  void PopupAnimationOut();
  void RegisterBackKey();
  void UnregisterBackKey();

  FruitRowTemplate fruitRowTemplate;
  engine::Handle<engine::GameObject> fruitsContent;
  engine::Handle<engine::Text> collectedOfflineMoneyText, doubledMoneyText;
  engine::Handle<engine::Button> videoAdButton, okButton;
  engine::Handle<engine::Animator> popupAnimator;
  Plumvale2::Popups::WelcomeBackServices services;
  std::shared_ptr<Claim> claim = std::make_shared<Claim>();
  std::vector<ResourceFruitUI*> fruitRows;
  engine::Subscription videoClick, okClick;
  Plumvale2::BackKeyAction backKeyAction;
  bool backKeyRegistered = false;
  bool choicesInPlay = true;
  bool closed = false;
};

}  // namespace Popups::WelcomeBackManagers
