#pragma once

#include <functional>

namespace engine {

// The main thread's queue of resumptions. The frame loop drives it in two phases; other threads
// only Post. (Interface fixed; the async module fills in the waits behind it.)
class Scheduler {
 public:
  static Scheduler& Main();

  // Thread-safe; the work runs on the main thread in the next RunFramePhase.
  void Post(std::function<void()> work);

  // Binds the main thread to the calling thread.
  void BindToCurrentThread();
  bool IsMainThread() const;

  // "Resumed routines and tasks": posted work, next-frame waits, delays that are due, polls.
  void RunFramePhase();
  // "End-of-frame waits".
  void RunEndOfFramePhase();

  // Drops every pending wait; used when a runtime shuts down between tests.
  void Reset();
};

}  // namespace engine
