#pragma once

#include <functional>

#include "engine/task.h"

namespace KorvixGames {

// Completes when the check holds; the check is tested at construction and then every
// doneCheckDelay milliseconds on the main thread.
class ConditionalAwaiter {
 public:
  using IsDoneCheck = std::function<bool()>;

  ConditionalAwaiter(IsDoneCheck isDoneCheck, int doneCheckDelay);

  bool IsCompleted() const { return wait_.IsCompleted(); }
  auto operator co_await() const { return wait_.operator co_await(); }

 private:
  engine::Task<void> wait_;
};

}  // namespace KorvixGames
