#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <stop_token>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/task.h"

// Waits for coroutines. Each returns a Task that starts at once, so a wait can also be stored,
// passed to WhenAll or spawned. Each takes a stop token. A stop requested while it waits takes
// the wait over at once, so nothing it waited for can resume it any more; the waiter then goes on
// with engine::OperationCanceled in Scheduler::RunCancellations (which RoutineHost::StopAll runs
// before it returns, and each scheduler phase runs first). A stop requested before the wait
// throws at once. NextFrame and EndOfFrame may be started on any thread; Delay and WaitUntil read
// the frame clocks, which only the main thread may do.

namespace engine {

enum class TimeKind {
  Scaled,    // Time::TimeSinceStart(): follows the time scale, stands still at scale 0
  Unscaled,  // Time::UnscaledTime(): frame time without the scale
  Real,      // Time::RealtimeSinceStartup(): wall time, also while frames stall
};

// Resumes in the frame phase of the next frame (a later Time::FrameCount() than now).
Task<void> NextFrame(std::stop_token token = {});

// Resumes in the end-of-frame phase of this frame, or of the next one when awaited during it.
Task<void> EndOfFrame(std::stop_token token = {});

// Resumes in the first frame phase at which `seconds` of the given time have passed since the
// call. Zero or less completes at once.
Task<void> Delay(double seconds, TimeKind kind = TimeKind::Scaled, std::stop_token token = {});

// Tests `condition` at once; while false, tests it again every `intervalMs` of unscaled time (at
// frame phases; 0 or less means every frame). What the condition throws is thrown from the wait.
// Unscaled time, so a paused game (time scale 0) still sees its condition come true.
Task<void> WaitUntil(std::function<bool()> condition, int intervalMs = 0, std::stop_token token = {});

namespace detail {
// Throws the first failure in task order, preferring a fault to a cancellation.
void ThrowFirstFailure(const std::vector<std::exception_ptr>& errors);

template <typename T>
using AllResults = std::conditional_t<std::is_void_v<T>, void, std::vector<T>>;

template <typename T>
T TakeResult(const Task<T>& task) {
  auto& value = *TaskAccess::StateOf(task)->value;
  if constexpr (std::is_copy_constructible_v<T>) {
    return value;
  } else {
    return std::move(value);
  }
}
}  // namespace detail

// Completes once every task has finished, yielding the results in task order (nothing for
// tasks without a result). If any failed, throws the first failure (by position; a fault wins
// over a cancellation) after all have finished. The token cancels only the wait, not the tasks.
template <typename T>
Task<detail::AllResults<T>> WhenAll(std::vector<Task<T>> tasks, std::stop_token token = {}) {
  std::vector<std::exception_ptr> errors;
  for (const auto& task : tasks) {
    auto finished = detail::WhenFinished(task, token);
    co_await finished;
    errors.push_back(task.Exception());
  }
  detail::ThrowFirstFailure(errors);
  if constexpr (!std::is_void_v<T>) {
    std::vector<T> results;
    results.reserve(tasks.size());
    for (const auto& task : tasks) results.push_back(detail::TakeResult(task));
    co_return results;
  }
}

template <typename... Rest>
  requires(std::same_as<Rest, Task<void>> && ...)
Task<void> WhenAll(Task<void> first, Rest... rest) {
  std::vector<Task<void>> tasks;
  tasks.reserve(1 + sizeof...(rest));
  tasks.push_back(std::move(first));
  (tasks.push_back(std::move(rest)), ...);
  return WhenAll(std::move(tasks));
}

}  // namespace engine
