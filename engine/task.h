#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/operation_canceled.h"
#include "engine/scheduler.h"

// Tasks on C++20 coroutines, with the semantics of an async method:
// - A coroutine returning Task<T> starts at once and runs up to its first suspension.
// - co_await on a task suspends until it finishes, then yields its result or throws its
//   exception. A waiter goes on on the main thread: at once when the task finishes there, in the
//   next Scheduler::RunFramePhase when it finishes on another thread.
// - Awaiting with a stop token (WaitFor(task, token)) ends the wait with OperationCanceled when a
//   stop is requested before the task's outcome reaches the waiter. A coroutine that has a
//   std::stop_token parameter (a routine's body, for one) awaits every task with that token
//   without naming it.
// - A Task is a move-only handle to the outcome; dropping it does not stop the coroutine, which
//   runs on by itself (prefer Spawn for that, so a failure gets logged).
// - A coroutine that can never go on (its wait was dropped by Scheduler::Reset, the
//   CompletionSource it awaited was destroyed unset) is destroyed without being resumed; its task
//   then never completes, and whatever awaited it is destroyed in turn.
// GCC 12: write coroutine parameters by value, never make a capturing lambda a coroutine, and do
// not build a lambda inside a co_await expression (name it first).

namespace engine {

template <typename T>
class Task;

namespace detail {

struct TaskAccess;

// The outcome a Task handle, its coroutine and its waiters share.
class TaskStateBase {
 public:
  enum class Status { Running, Succeeded, Faulted, Canceled, Abandoned };

  Status GetStatus() const;
  // Succeeded, faulted or canceled.
  bool IsDone() const;
  std::exception_ptr Error() const;

  // Registers a waiter. False when the task has already finished, so the waiter goes on at once.
  bool AddContinuation(std::shared_ptr<WaitNode> node);

  // Finishes the task unless it has finished already (`store` writes the result under the lock)
  // and lets its waiters go on.
  template <typename Store>
  bool TryFinish(Store&& store, std::exception_ptr error) {
    auto waiters = Finish(std::forward<Store>(store), std::move(error));
    if (!waiters) return false;
    for (const auto& waiter : *waiters) ResumeOnMain(waiter);
    return true;
  }
  // The same for a coroutine at its final suspension: returns the frame to transfer to.
  std::coroutine_handle<> FinishAndTransfer(std::exception_ptr error);

  // The producer is gone without finishing: the task never completes, its waiters are destroyed.
  void Abandon();

 private:
  using Waiters = std::vector<std::shared_ptr<WaitNode>>;

  template <typename Store>
  std::optional<Waiters> Finish(Store&& store, std::exception_ptr error) {
    Waiters waiters;
    std::lock_guard lock(mutex_);
    if (status_ != Status::Running) return std::nullopt;
    store();
    MarkFinished(std::move(error));
    waiters.swap(continuations_);
    return waiters;
  }
  void MarkFinished(std::exception_ptr error);

  mutable std::mutex mutex_;
  Status status_ = Status::Running;
  std::exception_ptr error_;
  Waiters continuations_;
};

template <typename T>
class TaskState : public TaskStateBase {
 public:
  // Written once, before the task is marked finished.
  std::optional<T> value;
};

template <>
class TaskState<void> : public TaskStateBase {};

bool IsCancellation(const std::exception_ptr& error);

// Waits for a task to finish without taking its outcome; ends with OperationCanceled when
// `token` is stopped first.
template <typename T>
class CompletionAwaiter {
 public:
  CompletionAwaiter(std::shared_ptr<TaskState<T>> state, std::stop_token token)
      : state_(std::move(state)), token_(std::move(token)) {}

  bool await_ready() {
    if (token_.stop_requested()) {
      canceled_ = true;
      return true;
    }
    return state_->IsDone();
  }

  bool await_suspend(std::coroutine_handle<> frame) {
    auto node = std::make_shared<WaitNode>(frame, token_);
    node_ = node;
    // Only locals from here on: once armed, the frame may be resumed on the main thread.
    auto state = state_;
    node->Arm();
    Scheduler::Main().AddExternalWait(node);
    return state->AddContinuation(node) || !node->Reclaim();
  }

  void await_resume() {
    if (canceled_) throw OperationCanceled();
    if (node_) node_->RethrowOutcome();
  }

 protected:
  std::shared_ptr<TaskState<T>> state_;

 private:
  std::stop_token token_;
  std::shared_ptr<WaitNode> node_;
  bool canceled_ = false;
};

// How an awaiter hands over the result: a copy (the task stays readable), moved out (a move-only
// result, which only an rvalue task allows), or moved out when the awaiter holds the last share of
// the outcome (an rvalue task whose handle it took) and copied while anyone else may still read it.
enum class ResultHandover { Copy, Move, MoveWhenSole };

// co_await on a task: its result, or its exception rethrown.
template <typename T, ResultHandover Handover>
class TaskAwaiter : public CompletionAwaiter<T> {
 public:
  using CompletionAwaiter<T>::CompletionAwaiter;

  T await_resume() {
    CompletionAwaiter<T>::await_resume();
    if (auto error = this->state_->Error()) std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>) {
      if constexpr (Handover == ResultHandover::Move) {
        return std::move(*this->state_->value);
      } else if constexpr (Handover == ResultHandover::MoveWhenSole) {
        // Nobody else holds the outcome, so nobody can read it after this.
        if (this->state_.use_count() == 1) return std::move(*this->state_->value);
        return *this->state_->value;
      } else {
        return *this->state_->value;
      }
    }
  }
};

struct FinalAwaiter {
  bool await_ready() noexcept { return false; }
  template <typename P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> frame) noexcept {
    auto& promise = frame.promise();
    auto state = promise.state;
    auto error = std::move(promise.error);
    promise.finished = true;
    // The frame goes first, so the coroutine's locals are gone before any waiter runs.
    frame.destroy();
    return state->FinishAndTransfer(std::move(error));
  }
  void await_resume() noexcept {}
};

template <typename T>
struct IsTask : std::false_type {};
template <typename T>
struct IsTask<Task<T>> : std::true_type {};

inline void PickToken(std::stop_token& /*picked*/, const auto& /*parameter*/) {}
inline void PickToken(std::stop_token& picked, const std::stop_token& parameter) {
  if (!picked.stop_possible()) picked = parameter;
}

template <typename T>
class PromiseBase {
 public:
  PromiseBase() = default;
  // The compiler hands over the coroutine's parameters: the first stop token among them is the
  // one its awaits of tasks use.
  template <typename... Parameters>
  explicit PromiseBase(const Parameters&... parameters) {
    (PickToken(token_, parameters), ...);
  }
  PromiseBase(const PromiseBase&) = delete;
  PromiseBase& operator=(const PromiseBase&) = delete;
  ~PromiseBase() {
    if (!finished) state->Abandon();
  }

  std::suspend_never initial_suspend() noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }

  template <typename Awaitable>
  decltype(auto) await_transform(Awaitable&& awaitable) {
    if constexpr (IsTask<std::remove_cvref_t<Awaitable>>::value) {
      return WaitFor(std::forward<Awaitable>(awaitable), token_);
    } else {
      return std::forward<Awaitable>(awaitable);
    }
  }

  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
  std::exception_ptr error;
  bool finished = false;

 private:
  std::stop_token token_;
};

template <typename T>
class Promise : public PromiseBase<T> {
 public:
  using PromiseBase<T>::PromiseBase;
  Task<T> get_return_object();
  template <typename U>
  void return_value(U&& value) {
    this->state->value.emplace(std::forward<U>(value));
  }
};

template <>
class Promise<void> : public PromiseBase<void> {
 public:
  using PromiseBase<void>::PromiseBase;
  Task<void> get_return_object();
  void return_void() noexcept {}
};

// What Result() gives, and what FromResult takes (nothing, for a task without a result).
template <typename T>
using ResultRef = std::conditional_t<std::is_void_v<T>, void, std::add_lvalue_reference_t<const T>>;
struct NoResult {};
template <typename T>
using ResultArg = std::conditional_t<std::is_void_v<T>, NoResult, T>;

struct TaskAccess {
  template <typename T>
  static Task<T> Make(std::shared_ptr<TaskState<T>> state) {
    return Task<T>(std::move(state));
  }
  template <typename T>
  static const std::shared_ptr<TaskState<T>>& StateOf(const Task<T>& task) {
    return task.state_;
  }
  template <typename T>
  static const std::shared_ptr<TaskState<T>>& Checked(const Task<T>& task) {
    if (!task.state_) throw std::logic_error("engine::Task: awaiting an empty task");
    return task.state_;
  }
  // The handle's share of the outcome, leaving the handle empty as a moved-from task.
  template <typename T>
  static std::shared_ptr<TaskState<T>> Take(Task<T>& task) {
    if (!task.state_) throw std::logic_error("engine::Task: awaiting an empty task");
    return std::move(task.state_);
  }
};

template <typename T>
std::shared_ptr<TaskState<T>> FinishedState(std::exception_ptr error) {
  auto state = std::make_shared<TaskState<T>>();
  state->TryFinish([] {}, std::move(error));
  return state;
}

// Suspends until `task` has finished, without taking its outcome; OperationCanceled when `token`
// is stopped first.
template <typename T>
CompletionAwaiter<T> WhenFinished(const Task<T>& task, std::stop_token token) {
  return CompletionAwaiter<T>(TaskAccess::Checked(task), std::move(token));
}

}  // namespace detail

// [[nodiscard]]: a task nobody awaits goes through Spawn, which logs its failure.
template <typename T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;

  Task() = default;
  Task(Task&&) noexcept = default;
  Task& operator=(Task&&) noexcept = default;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  static Task FromResult(detail::ResultArg<T> value)
    requires(!std::is_void_v<T>)
  {
    auto state = std::make_shared<detail::TaskState<T>>();
    state->TryFinish([&] { state->value.emplace(std::move(value)); }, nullptr);
    return Task(std::move(state));
  }
  static Task CompletedTask()
    requires std::is_void_v<T>
  {
    return Task(detail::FinishedState<void>(nullptr));
  }
  static Task FromException(std::exception_ptr error) { return Task(detail::FinishedState<T>(std::move(error))); }

  // False for a default-constructed or moved-from handle.
  bool IsValid() const { return state_ != nullptr; }
  // Finished: succeeded, faulted or canceled.
  bool IsCompleted() const { return state_ && state_->IsDone(); }
  // Ended by an exception other than OperationCanceled.
  bool IsFaulted() const { return state_ && state_->GetStatus() == detail::TaskStateBase::Status::Faulted; }
  // Ended by OperationCanceled.
  bool IsCanceled() const { return state_ && state_->GetStatus() == detail::TaskStateBase::Status::Canceled; }
  // What co_await would throw (also for a canceled task); null while running or after success.
  std::exception_ptr Exception() const { return state_ ? state_->Error() : nullptr; }

  // The result of a completed task; rethrows its exception; logic_error while it runs.
  detail::ResultRef<T> Result() const {
    if (!IsCompleted()) throw std::logic_error("Task::Result: the task has not completed");
    if (auto error = state_->Error()) std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>) return *state_->value;
  }

  // Awaiting without a token, from a coroutine that is not a Task (a Task coroutine goes through
  // its promise, which adds its token).
  auto operator co_await() const& { return WaitFor(*this, {}); }
  auto operator co_await() && { return WaitFor(std::move(*this), {}); }

 private:
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

  std::shared_ptr<detail::TaskState<T>> state_;

  friend struct detail::TaskAccess;
};

// Awaits `task` until it finishes or `token` is stopped, whichever reaches the waiter first; a
// stop throws OperationCanceled. The result is copied from an lvalue task. An rvalue task with a
// result is consumed: its handle is left empty, and the result is moved out unless someone else
// (another waiter, WhenAll) still shares it; a result that cannot be copied is always moved out,
// and that handle stays as it was.
template <typename T>
auto WaitFor(const Task<T>& task, std::stop_token token) {
  static_assert(std::is_void_v<T> || std::is_copy_constructible_v<T>,
                "WaitFor(std::move(task), token) for a move-only result");
  return detail::TaskAwaiter<T, detail::ResultHandover::Copy>(detail::TaskAccess::Checked(task), std::move(token));
}
template <typename T>
auto WaitFor(Task<T>&& task, std::stop_token token) {
  if constexpr (std::is_void_v<T>) {
    return detail::TaskAwaiter<T, detail::ResultHandover::Copy>(detail::TaskAccess::Checked(task), std::move(token));
  } else if constexpr (std::is_copy_constructible_v<T>) {
    return detail::TaskAwaiter<T, detail::ResultHandover::MoveWhenSole>(detail::TaskAccess::Take(task),
                                                                         std::move(token));
  } else {
    return detail::TaskAwaiter<T, detail::ResultHandover::Move>(detail::TaskAccess::Checked(task), std::move(token));
  }
}

namespace detail {

template <typename T>
Task<T> Promise<T>::get_return_object() {
  return TaskAccess::Make<T>(this->state);
}

inline Task<void> Promise<void>::get_return_object() { return TaskAccess::Make<void>(state); }

}  // namespace detail

}  // namespace engine
