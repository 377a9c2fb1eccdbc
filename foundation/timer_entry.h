#pragma once

#include <functional>

namespace Plumvale2::Timer {

// One named repeating timer of the timer system. Shared (std::shared_ptr): the master tick
// holds the entry it is ticking, so an action that removes or replaces its own entry frees
// nothing under itself.
class TimerEntry {
 public:
  // remainingTime = startingTime when 0 < startingTime <= delay, else a full period (zero, a
  // negative value, minus infinity, NaN and anything above the delay all start a full period).
  TimerEntry(float delay, std::function<void()> action, float startingTime);

  // Counts the frame time down; each time the entry is due its action runs and a period is
  // added again, so a long frame runs it as often as its delay fits. With no delay it runs
  // once per tick.
  void Tick(float deltaTime);

  // The period in seconds; zero or more.
  const float Delay;
  // May be empty.
  const std::function<void()> TimerAction;
  // Multiplies the frame time for this entry.
  float localTimeScale = 1;
  // Seconds to the next run; zero or less means due.
  float remainingTime;
};

}  // namespace Plumvale2::Timer
