/*
 * Runs a callback after a set time, once or repeatedly, as a coroutine that checks the clock at
 * the end of each frame. Create builds the watch and starts it; WaitAndDo resets the counters, so
 * every run begins anew.
 */
#include "foundation/stop_watch.h"

#include <algorithm>
#include <utility>

#include "engine/awaitables.h"
#include "engine/time.h"

namespace KorvixGames {
namespace {

float Now() { return static_cast<float>(engine::Time::TimeSinceStart()); }

}  // namespace

std::shared_ptr<StopWatch> StopWatch::Create(engine::Component* host, float time, std::function<void()> callback,
                                             int repetitions) {
  auto watch = std::make_shared<StopWatch>(PassKey{}, host, time, std::move(callback), repetitions);
  watch->Start();
  return watch;
}

StopWatch::StopWatch(PassKey, engine::Component* host, float time, std::function<void()> callback, int repetitions)
    : Wait(host, std::move(callback)), totalTime(time), repetitionsCount(repetitions) {}

engine::Task<void> StopWatch::WaitAndDo(std::stop_token token) {
  currentRepetition = 0;
  remainingTime = totalTime;
  startTime = Now();
  pausedTime = 0;
  // Waits even when the time is zero, so the callback cannot fire inside Create.
  co_await engine::EndOfFrame(token);
  while (repetitionsCount == kInfiniteRepetitions || currentRepetition < repetitionsCount) {
    remainingTime = std::max(0.0f, GetStopTime() - Now());
    // If the stop time has already passed and the watch is not paused, the callback fires without
    // another frame's wait.
    while (remainingTime > 0 || Paused()) {
      co_await engine::EndOfFrame(token);
      if (Paused()) {
        // While paused, remainingTime stays frozen and the unscaled frame time is added up
        // instead.
        pausedTime += static_cast<float>(engine::Time::UnscaledDeltaTime());
      } else {
        remainingTime = std::max(0.0f, GetStopTime() - Now());
      }
    }
    if (Callback()) Callback()();
    // Stopped by its own callback: no further firing, and the state may already be a new run's.
    if (token.stop_requested()) co_return;
    ++currentRepetition;
  }
}

}  // namespace KorvixGames
