#pragma once

#include <exception>
#include <memory>
#include <utility>

#include "engine/operation_canceled.h"
#include "engine/task.h"

namespace engine {

namespace detail {

// The producing side of a task finished by hand. Copies of a CompletionSource share it; when the
// last one goes without setting an outcome, the task is abandoned (its waiters can never go on
// and are destroyed rather than leaked).
template <typename T>
class CompletionSourceBase {
 public:
  // Only the first outcome counts: each Set returns false once one was set. Thread-safe; the
  // waiters go on on the main thread (at once when set there, else in the next frame phase).
  bool SetException(std::exception_ptr error) {
    if (!error) return false;
    return producer_->state->TryFinish([] {}, std::move(error));
  }
  bool SetCanceled() { return SetException(std::make_exception_ptr(OperationCanceled())); }

  // A handle to the one task this source finishes; every call refers to the same task.
  // (Named after what it gives; qualified inside the class, where the name means this member.)
  engine::Task<T> Task() const { return TaskAccess::Make<T>(producer_->state); }

 protected:
  struct Producer {
    Producer() = default;
    Producer(const Producer&) = delete;
    Producer& operator=(const Producer&) = delete;
    ~Producer() { state->Abandon(); }
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
  };
  std::shared_ptr<Producer> producer_ = std::make_shared<Producer>();
};

}  // namespace detail

template <typename T>
class CompletionSource : public detail::CompletionSourceBase<T> {
 public:
  bool SetResult(T value) {
    auto& state = *this->producer_->state;
    return state.TryFinish([&] { state.value.emplace(std::move(value)); }, nullptr);
  }
};

template <>
class CompletionSource<void> : public detail::CompletionSourceBase<void> {
 public:
  bool SetResult() { return producer_->state->TryFinish([] {}, nullptr); }
};

}  // namespace engine
