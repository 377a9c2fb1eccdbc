/*
 * Reports the failure of a task nobody awaits. A finished task is checked at once; otherwise a
 * watcher coroutine takes it over and checks it at the end.
 */
#include "engine/spawn.h"

#include <utility>

#include "engine/log.h"

namespace engine {
namespace {

// Takes both by value, so they live in the coroutine after Spawn has returned.
Task<void> Watch(Task<void> task, std::string what) {
  auto finished = detail::WhenFinished(task, {});
  co_await finished;
  detail::LogFailure(task.Exception(), what);
}

}  // namespace

void Spawn(Task<void> task, std::string what) {
  if (!task.IsValid()) return;
  if (task.IsCompleted()) {
    detail::LogFailure(task.Exception(), what);
    return;
  }
  // The watcher's own handle is dropped: it runs by itself and cannot fail.
  Task<void> watcher = Watch(std::move(task), std::move(what));
}

namespace detail {

void LogFailure(const std::exception_ptr& error, const std::string& what) {
  // Cancellation is filtered here, for both paths.
  if (!error || IsCancellation(error)) return;
  std::string message;
  // Rethrowing is the way to reach the message inside an exception_ptr.
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "unknown exception";
  }
  Log::Write(LogType::Exception, what + " failed: " + message);
}

}  // namespace detail

}  // namespace engine
