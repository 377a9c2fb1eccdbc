#pragma once

#include <functional>
#include <memory>

#include "foundation/wait.h"

namespace KorvixGames {

// Runs a callback every `time` seconds of scaled game time, `repetitions` times (-1: endlessly),
// as a routine on a host component. Firings are anchored to the start, not to the previous
// firing, so they do not drift, and several may fall into one long frame. While paused, the
// unscaled frame time is added to PausedTime, which shifts every later firing.
class StopWatch : public Wait {
  struct PassKey {};

 public:
  static constexpr int kInfiniteRepetitions = -1;

  // Builds the stopwatch and starts it at once. The run holds it, so the result may be dropped.
  static std::shared_ptr<StopWatch> Create(engine::Component* host, float time, std::function<void()> callback,
                                           int repetitions);

  StopWatch(PassKey, engine::Component* host, float time, std::function<void()> callback, int repetitions);

  virtual bool IsActive() const { return Running(); }
  bool InfiniteRepetitions() const { return RepetitionsCount() == kInfiniteRepetitions; }
  // Scaled game time of the next firing.
  float GetStopTime() const { return startTime + totalTime * static_cast<float>(currentRepetition + 1) + pausedTime; }

  float TotalTime() const { return totalTime; }
  int RepetitionsCount() const { return repetitionsCount; }
  int CurrentRepetition() const { return currentRepetition; }
  float RemainingTime() const { return remainingTime; }
  float PausedTime() const { return pausedTime; }

 protected:
  engine::Task<void> WaitAndDo(std::stop_token token) override;

 private:
  const float totalTime;
  const int repetitionsCount;
  int currentRepetition = 0;
  float remainingTime = 0;
  float pausedTime = 0;
  float startTime = 0;
};

}  // namespace KorvixGames
