#pragma once

#include <functional>
#include <vector>

namespace engine {

// Progress of work that finishes on a later frame, such as a scene load. Shared between the one
// running it and those waiting; a task waits by polling IsDone() (for example with WaitUntil).
class AsyncOperation {
 public:
  bool IsDone() const { return done_; }
  // Meaningful once done: false when the work failed (the reason has been logged).
  bool Succeeded() const { return succeeded_; }

  // Runs `callback` when the operation completes, or at once when it already has. Whatever a
  // callback throws is logged.
  void OnCompleted(std::function<void()> callback);

  // For the runner: marks the operation done and runs the callbacks. Only the first call counts.
  void Complete(bool succeeded);

 private:
  bool done_ = false;
  bool succeeded_ = false;
  std::vector<std::function<void()>> callbacks_;
};

}  // namespace engine
