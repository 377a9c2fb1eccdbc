#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/date_time.h"
#include "engine/runtime.h"
#include "engine/task.h"

namespace engine {

// Drives the headless engine for tests: a fresh runtime, frames of a fixed length, a fake UTC
// clock and real-time source that advance with the frames, a seeded random source, and
// persistent-data and config folders of its own that outlive Restart() (a relaunch of the game).
class TestHarness {
 public:
  // The threads that work for the main thread (the database workers), as a test environment
  // hands them over: a harness keeps them held while the test and its frames run, and lets them
  // work, waiting in real time until they are idle, before each frame and before each look at an
  // awaited task. Whatever the main thread asks of them is thus done at a fixed point, so the
  // frames (and the fake time) a test takes never depend on how fast they run.
  struct Workers {
    std::function<void()> waitUntilIdle;
    std::function<void(bool held)> hold;
  };
  // Process-wide; empty (the default) means there are no such threads. Set it before a harness
  // is made.
  static void SetWorkers(Workers workers);

  struct Options {
    double frameTime = 1.0 / 60.0;
    DateTime start = DateTime(2026, 1, 1, 12, 0, 0, DateTimeKind::Utc);
    std::uint32_t seed = 12345;
  };

  TestHarness();
  explicit TestHarness(Options options);
  ~TestHarness();
  TestHarness(const TestHarness&) = delete;
  TestHarness& operator=(const TestHarness&) = delete;

  Runtime& GetRuntime() { return *runtime_; }
  const std::filesystem::path& PersistentDataPath() const { return dataDir_; }
  const std::filesystem::path& ConfigPath() const { return configDir_; }
  double FrameTime() const { return options_.frameTime; }

  // Runs frames; the fake clocks advance by one frame time before each.
  void Step(int frames = 1);
  // Runs as many frames as fit in `seconds` (at least one).
  void StepSeconds(double seconds);
  // Time that passes with no frames (the game closed, the device asleep).
  void AdvanceWallClock(TimeSpan span);
  // While frozen, frames leave the fake UTC clock alone: for steps that must see one exact "now"
  // however many frames they take (a relaunch waiting on database reads).
  void SetWallClockFrozen(bool frozen) { wallClockFrozen_ = frozen; }

  // Steps until the task is done and returns its result (rethrowing its failure); a task done
  // by the workers alone takes no frame. Throws std::runtime_error if it is not done within
  // maxFrames.
  template <typename T>
  T Await(Task<T>& task, int maxFrames = 100000) {
    StepUntilDone([&task] { return task.IsCompleted(); }, maxFrames);
    if constexpr (std::is_void_v<T>) {
      task.Result();
    } else {
      return task.Result();
    }
  }
  template <typename T>
  T Await(Task<T>&& task, int maxFrames = 100000) {
    Task<T> owned = std::move(task);
    return Await(owned, maxFrames);
  }

  // Quits the running game (OnApplicationQuit) and starts a new runtime on the same folders, as a
  // player closing and reopening the game. Scene and template registrations must be made again.
  void Restart();
  // Quit without a new runtime.
  void Quit();

 private:
  void StepUntilDone(const std::function<bool()>& done, int maxFrames);
  void StartRuntime();
  void RunOneFrame();
  static void LetWorkersFinish();

  Options options_;
  std::filesystem::path rootDir_;
  std::filesystem::path dataDir_;
  std::filesystem::path configDir_;
  std::unique_ptr<Runtime> runtime_;
  bool wallClockFrozen_ = false;
};

}  // namespace engine
