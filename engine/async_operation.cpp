/*
 * Queues callbacks until the first Complete, then runs them in the order they were registered;
 * later ones bypass the queue.
 */
#include "engine/async_operation.h"

#include <utility>

#include "engine/object.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void()> callback) {
  if (!callback) return;
  if (done_) {
    detail::RunGuarded(callback);
    return;
  }
  callbacks_.push_back(std::move(callback));
}

void AsyncOperation::Complete(bool succeeded) {
  if (done_) return;
  // Set before any callback runs, so one that calls OnCompleted gets its own callback run at once.
  done_ = true;
  succeeded_ = succeeded;
  auto callbacks = std::exchange(callbacks_, {});
  for (auto& callback : callbacks) detail::RunGuarded(callback);
}

}  // namespace engine
