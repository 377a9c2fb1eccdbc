#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/finger.h"
#include "foundation/i_timer_system.h"

namespace Plumvale2::Input {

// Makes a scene object touchable: forwards a touch to its owner, then ignores touches for the
// given cool-down. The cool-down is a timer entry under an id numbered once per receiver (an
// address could come back for a later receiver and take over its entry); the entry reaches the
// receiver only through a Handle and is removed when the receiver goes.
class TouchReceiver : public engine::Component {
 public:
  static constexpr const char* TOUCH_TIMER_ID = "TouchTimer";

  // Looks the timer system up in the service locator, as the scene's receivers do.
  TouchReceiver();
  explicit TouchReceiver(std::shared_ptr<Timer::ITimerSystem> timerSystem);
  ~TouchReceiver() override;

  // Set by the owner (the branch or fruit view).
  std::function<void(const engine::Finger&)> OnTouch;

  // Runs OnTouch; then, when cooldownTime is above 0, starts the cool-down.
  void Touch(const engine::Finger& finger, float cooldownTime);
  bool IsCoolingDown() const { return isCoolingDown; }
  const std::string& TimerId() const { return timerId; }

 protected:
  void OnDestroy() override;

 private:
  void StartCoolDown(float cooldownTime);
  void ReturnFromCoolDown();
  void DropCoolDown();

  bool isCoolingDown = false;
  std::shared_ptr<Timer::ITimerSystem> timerSystem;
  std::string timerId;
};

}  // namespace Plumvale2::Input
