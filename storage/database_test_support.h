#pragma once

// Helpers for the storage tests (header only, so it stays out of the library).

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/scheduler.h"
#include "engine/task.h"
#include "engine/time.h"
#include "foundation/threading_utility.h"

namespace KorvixGames::Database::testing {

// Steps frames (frame time, then the phase where tasks resume) until `done` holds. The cap only
// keeps a broken test from hanging; the worker thread needs real time, so each frame yields.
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

// A fresh folder per test, removed afterwards; binds the main thread and a fresh quit token.
class StorageTestEnvironment {
 public:
  StorageTestEnvironment() {
    static std::atomic<int> counter{0};
    folder_ = std::filesystem::temp_directory_path() /
              ("storage_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    engine::Scheduler::Main().BindToCurrentThread();
    ThreadingUtility::ResetForTests();
  }
  ~StorageTestEnvironment() {
    // Whatever the test left waiting is dropped, so no coroutine outlives it.
    engine::Scheduler::Main().RunFramePhase();
    engine::Scheduler::Main().Reset();
    ThreadingUtility::ResetForTests();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  StorageTestEnvironment(const StorageTestEnvironment&) = delete;
  StorageTestEnvironment& operator=(const StorageTestEnvironment&) = delete;

  std::string File(const std::string& name) const { return (folder_ / name).string(); }
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace KorvixGames::Database::testing
