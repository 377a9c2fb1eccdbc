#pragma once

// Frames that take a little real time while it lasts. The start-up fixture gives up on a wait
// after a fixed number of frames, which frames run back to back use up in a fraction of a
// second: less than one write can take on a busy disk. Header only, for the benchmarks' set-up.

#include <chrono>
#include <thread>

#include "engine/runtime.h"

namespace Plumvale2::Bench {

class PacedFrames {
 public:
  static constexpr std::chrono::microseconds kFrameTime{100};

  explicit PacedFrames(engine::Runtime& runtime)
      : runtime(runtime),
        hook(runtime.AddPhaseHook(engine::Runtime::Phase::Render, [] { std::this_thread::sleep_for(kFrameTime); })) {}
  ~PacedFrames() { runtime.RemovePhaseHook(hook); }
  PacedFrames(const PacedFrames&) = delete;
  PacedFrames& operator=(const PacedFrames&) = delete;

 private:
  engine::Runtime& runtime;
  const engine::Runtime::HookId hook;
};

}  // namespace Plumvale2::Bench
