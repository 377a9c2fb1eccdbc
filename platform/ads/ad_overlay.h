#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace platform {

// What a shown ad looks like in the window: a full-screen overlay above every canvas, kept
// across scene loads, that swallows every touch. A countdown runs in unscaled time; an
// interstitial can be closed once it has run out, a rewarded ad at any time (closed early, it
// earns nothing). Stable names for tests: "AdSdkOverlay", "AdSdkCountdownText",
// "AdSdkCloseButton", "AdSdkClickButton", "AdSdkConsentText". Main thread only.
class AdOverlay final : public engine::Component {
 public:
  // Runs once, when the player closes the ad: whether the countdown had run out.
  using Closed = std::function<void(bool countdownDone)>;
  using Clicked = std::function<void()>;

  static constexpr const char* kName = "AdSdkOverlay";
  static constexpr int kSortingOrder = 1100;

  static engine::Handle<AdOverlay> Show(bool rewarded, bool personalised, double countdownSeconds, Clicked clicked,
                                        Closed closed);

  AdOverlay(bool rewarded, double countdownSeconds, Clicked clicked, Closed closed);

  void Update() override;
  void Click();
  // Ignored on an interstitial whose countdown is still running.
  void Close();
  double SecondsLeft() const { return secondsLeft_; }

 private:
  void ShowCountdown();

  bool rewarded_;
  double secondsLeft_;
  Clicked clicked_;
  Closed closed_;
  engine::Text* countdown_ = nullptr;
  engine::GameObject* close_ = nullptr;
  int shownSeconds_ = -1;
};

}  // namespace platform
