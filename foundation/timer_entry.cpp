#include "foundation/timer_entry.h"

#include <utility>

namespace Plumvale2::Timer {

TimerEntry::TimerEntry(float delay, std::function<void()> action, float startingTime)
    : Delay(delay),
      TimerAction(std::move(action)),
      remainingTime(startingTime > 0 && startingTime <= delay ? startingTime : delay) {}

void TimerEntry::Tick(float deltaTime) {
  remainingTime -= localTimeScale * deltaTime;
  while (remainingTime <= 0) {
    if (TimerAction) TimerAction();
    const float before = remainingTime;
    remainingTime += Delay;
    // No delay runs once per tick; so does one too small to move the count (or a negative one,
    // which callers never pass), instead of looping for ever.
    if (!(remainingTime > before)) break;
  }
}

}  // namespace Plumvale2::Timer
