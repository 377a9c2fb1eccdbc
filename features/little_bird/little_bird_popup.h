#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/animation_event_receiver.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "features/little_bird/little_bird_config.h"
#include "features/little_bird/little_bird_services.h"
#include "startup/back_key_action.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

namespace Plumvale2::Ads::UI {
class RewardedAdResponsiveButton;
}

namespace Plumvale2::LittleBird {

class LittleBirdPopupController;

// View of "AdBirdPopup": the bird's reward, taken plain (OK) or bigger with a rewarded video.
// The first press of either button takes both out of play; the video button's
// `RewardedAdResponsiveButton` keeps it usable only while the ads service has a video. The exit animation ends in ClosePopup, and the back key
// (after 0.5 s) closes it at once without a reward. ClosePopup acts once.
class LittleBirdPopup final : public engine::Component, public engine::IAnimationEventReceiver {
 public:
  static constexpr const char* kSceneName = "AdBirdPopup";
  static constexpr const char* kMainScreen = "Main_Screen";
  static constexpr const char* kOutTrigger = "Out";
  static constexpr const char* kClosePopupEvent = "ClosePopup";
  static constexpr const char* hcAnimation = "HC";
  static constexpr const char* scAnimation = "SC";

  struct Wiring {
    engine::Button* okButton = nullptr;
    engine::Button* videoAdButton = nullptr;
    // On the video button's object.
    Ads::UI::RewardedAdResponsiveButton* videoAdResponsive = nullptr;
    engine::Text* amountSCText = nullptr;
    engine::Text* amountHCText = nullptr;
    engine::Animator* popupAnimator = nullptr;
    engine::Animator* imageAnimator = nullptr;
  };

  // `config`: the checked configuration (null: none, and the popup closes with an error line).
  LittleBirdPopup(const Wiring& wiring, LittleBirdServices services, std::optional<Configs::LittleBirdConfig> config);
  ~LittleBirdPopup() override;
  LittleBirdPopup(const LittleBirdPopup&) = delete;
  LittleBirdPopup& operator=(const LittleBirdPopup&) = delete;

  float backKeyDelay = 0.5f;
  engine::Event<> OnOkButtonClicked;
  engine::Event<> OnVideoAdButtonClicked;
  engine::Event<> OnClose;

  void ClosePopup();
  void PopupAnimationOut();
  void ShowReward(bool isHc);
  void SetAmountSC(const std::string& text);
  void SetAmountHC(const std::string& text);

  bool ChoicesInPlay() const { return choicesInPlay && !closed; }
  bool IsClosed() const { return closed; }
  const LittleBirdServices& Services() const { return services; }
  const std::optional<Configs::LittleBirdConfig>& Config() const { return config; }

  void OnAnimationEvent(const engine::AnimationEvent& event) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OkPressed();
  void VideoPressed();
  void TakeChoicesOutOfPlay();

  engine::Handle<engine::Button> okButton, videoAdButton;
  engine::Handle<Ads::UI::RewardedAdResponsiveButton> videoAdResponsive;
  engine::Handle<engine::Text> amountSCText, amountHCText;
  engine::Handle<engine::Animator> popupAnimator, imageAnimator;
  LittleBirdServices services;
  std::optional<Configs::LittleBirdConfig> config;
  std::unique_ptr<LittleBirdPopupController> littleBirdPopupController;
  engine::Subscription okClick, videoClick;
  BackKeyAction backKeyAction;
  bool backKeyRegistered = false;
  bool choicesInPlay = true;
  bool closed = false;
};

}  // namespace Plumvale2::LittleBird
