#include "engine/task.h"

#include <algorithm>

namespace engine::detail {

TaskStateBase::Status TaskStateBase::GetStatus() const {
  std::lock_guard lock(mutex_);
  return status_;
}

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
  return true;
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
