/*
 * Hands touches to the owner's callback and runs the cool-down as an entry in the timer system.
 * The flag and the entry go together: StartCoolDown sets up both, ReturnFromCoolDown or
 * DropCoolDown ends both. Touch does not look at the flag itself, so callers ask IsCoolingDown
 * first.
 */
#include "tree_view/input/touch_receiver.h"

#include <cstdint>

#include "engine/handle.h"
#include "engine/log.h"
#include "foundation/game_services.h"

namespace Plumvale2::Input {
namespace {

std::string NextTimerId() {
  static std::uint64_t next = 0;
  // Counts up before use, so the first id is "TouchTimer1".
  return TouchReceiver::TOUCH_TIMER_ID + std::to_string(++next);
}

}  // namespace

TouchReceiver::TouchReceiver()
    : TouchReceiver(ServiceLocator::GameServices::GetService<Timer::ITimerSystem>()) {}

TouchReceiver::TouchReceiver(std::shared_ptr<Timer::ITimerSystem> timerSystem)
    : timerSystem(std::move(timerSystem)), timerId(NextTimerId()) {}

void TouchReceiver::Touch(const engine::Finger& finger, float cooldownTime) {
  if (OnTouch) OnTouch(finger);
  if (cooldownTime > 0) StartCoolDown(cooldownTime);
}

void TouchReceiver::StartCoolDown(float cooldownTime) {
  if (!timerSystem) {
    engine::Log::Error("TouchReceiver: no timer system; the cool-down is skipped.");
    return;
  }
  isCoolingDown = true;
  engine::Handle<TouchReceiver> self(this);
  timerSystem->AddTimerEntry(
      timerId, cooldownTime,
      [self] {
        if (TouchReceiver* receiver = self.Get()) receiver->ReturnFromCoolDown();
      },
      cooldownTime);
}

void TouchReceiver::ReturnFromCoolDown() {
  isCoolingDown = false;
  // Runs inside the entry's own callback, so the timer system must cope with an entry being
  // removed while it fires.
  timerSystem->RemoveTimerEntry(timerId);
}

TouchReceiver::~TouchReceiver() { DropCoolDown(); }

void TouchReceiver::OnDestroy() { DropCoolDown(); }

void TouchReceiver::DropCoolDown() {
  // Reached from OnDestroy and again from the destructor; the cleared flag makes the second call
  // do nothing.
  if (isCoolingDown && timerSystem) timerSystem->RemoveTimerEntry(timerId);
  isCoolingDown = false;
}

}  // namespace Plumvale2::Input
