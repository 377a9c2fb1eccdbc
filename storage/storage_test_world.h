#pragma once

// What the storage tests share (header only, so it stays out of the library): they run no
// runtime and drive the scheduler's frame phase by hand, beside a plumtest::TestEnvironment.

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/scheduler.h"
#include "engine/task.h"
#include "engine/time.h"

namespace plumtest {

// Steps frames (frame time, then the phase where tasks resume) until `done` holds. The cap only
// keeps a broken test from hanging; the worker thread needs real time, so each frame yields.
// These tests read no game time, and some of them step while a worker is kept busy on purpose.
inline bool RunFramesUntil(const std::function<bool()>& done, int maxFrames = 20000) {
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (done()) return true;
    engine::TimeDriver::BeginFrame(1.0 / 60.0);
    engine::Scheduler::Main().RunFramePhase();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return done();
}

// Drives frames until the task completes, then gives its result (or throws its error).
template <typename T>
T Await(const engine::Task<T>& task) {
  if (!RunFramesUntil([&] { return task.IsCompleted(); })) throw std::runtime_error("task did not complete");
  if constexpr (std::is_void_v<T>) {
    task.Result();
  } else {
    return task.Result();
  }
}

// The message of the error a completed task failed with; empty when it did not fail.
template <typename T>
std::string ErrorOf(const engine::Task<T>& task) {
  RunFramesUntil([&] { return task.IsCompleted(); });
  if (!task.Exception()) return {};
  try {
    std::rethrow_exception(task.Exception());
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace plumtest
