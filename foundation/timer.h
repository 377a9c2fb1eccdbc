#pragma once

#include <functional>
#include <memory>

#include "engine/component.h"
#include "engine/handle.h"
#include "foundation/stop_watch.h"

namespace KorvixGames {

// The one host of every RunWithDelay stopwatch: a component on a "TimerHost" object kept across
// scene loads, made by the first call (and again after the runtime that held it has ended).
class Timer final : public engine::Component {
 public:
  // Runs `callback` every `time` seconds, `repetitions` times (-1: endlessly); see StopWatch.
  static std::shared_ptr<StopWatch> RunWithDelay(float time, std::function<void()> callback, int repetitions);

  // Null when there is no runtime to make it in.
  static Timer* SharedHost();

 private:
  static inline engine::Handle<Timer> sharedHost;
};

}  // namespace KorvixGames
