/*
 * Keeps the outcome that a task's handle, coroutine and waiters share, and lets the waiters go on
 * or drops them. The status leaves Running once, under the mutex, and the waiter list is taken in
 * the same locked step, so no waiter can slip in between. Waiters are resumed or abandoned after
 * the lock is released, as they may call back into the task.
 */
#include "engine/task.h"

#include <algorithm>

namespace engine::detail {

TaskStateBase::Status TaskStateBase::GetStatus() const {
  std::lock_guard lock(mutex_);
  return status_;
}

// Abandoned does not count as done: there is no outcome to hand over, so an awaiter must still
// suspend.
bool TaskStateBase::IsDone() const {
  const Status status = GetStatus();
  return status != Status::Running && status != Status::Abandoned;
}

std::exception_ptr TaskStateBase::Error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

bool TaskStateBase::AddContinuation(std::shared_ptr<WaitNode> node) {
  bool abandoned = false;
  {
    std::lock_guard lock(mutex_);
    switch (status_) {
      case Status::Running:
        // Waits ended by a stop request leave claimed nodes behind; keep the list short.
        std::erase_if(continuations_, [](const auto& waiter) { return waiter->IsClaimed(); });
        continuations_.push_back(std::move(node));
        return true;
      case Status::Abandoned:
        abandoned = true;
        break;
      default:
        return false;
    }
  }
  // Nothing will ever finish this task, so its new waiter can never go on either.
  if (abandoned) node->Abandon();
  // True for an abandoned task too, so that await_suspend leaves the frame suspended.
  return true;
}

std::coroutine_handle<> TaskStateBase::FinishAndTransfer(std::exception_ptr error) {
  // Nothing to store: return_value has already written the result.
  auto waiters = Finish([] {}, std::move(error));
  if (!waiters || waiters->empty()) return std::noop_coroutine();
  if (!Scheduler::Main().IsMainThread()) {
    for (const auto& waiter : *waiters) ResumeOnMain(waiter);
    return std::noop_coroutine();
  }
  // In order; the last one takes this frame's place on the stack.
  const auto last = std::move(waiters->back());
  waiters->pop_back();
  for (const auto& waiter : *waiters) waiter->ResumeNow();
  auto frame = last->TakeFrame();
  return frame ? TransferTo(frame) : std::noop_coroutine();
}

void TaskStateBase::Abandon() {
  std::vector<std::shared_ptr<WaitNode>> waiters;
  {
    std::lock_guard lock(mutex_);
    if (status_ != Status::Running) return;
    status_ = Status::Abandoned;
    waiters.swap(continuations_);
  }
  for (auto& waiter : waiters) waiter->Abandon();
}

// Finish calls this with the mutex held, so it must not lock again.
void TaskStateBase::MarkFinished(std::exception_ptr error) {
  status_ = !error ? Status::Succeeded : IsCancellation(error) ? Status::Canceled : Status::Faulted;
  error_ = std::move(error);
}

bool IsCancellation(const std::exception_ptr& error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceled&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace engine::detail
