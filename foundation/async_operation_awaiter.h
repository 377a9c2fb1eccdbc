#pragma once

#include <memory>
#include <stdexcept>

#include "engine/async_operation.h"
#include "engine/completion_source.h"
#include "engine/task.h"

namespace KorvixGames {

// Awaits an engine asynchronous operation (a scene load, later a web request). A failed
// operation fails the awaiter. The engine's own wait instructions (end of frame, next frame) are
// awaitable as they are, so no helper object is needed for them.
inline engine::Task<void> Await(std::shared_ptr<engine::AsyncOperation> operation) {
  if (!operation) return engine::Task<void>::FromException(std::make_exception_ptr(std::invalid_argument("no operation")));
  engine::CompletionSource<void> done;
  // The callback lives inside the operation, so a plain pointer back to it cannot dangle.
  engine::AsyncOperation* raw = operation.get();
  operation->OnCompleted([done, raw]() mutable {
    if (raw->Succeeded()) {
      done.SetResult();
    } else {
      done.SetException(std::make_exception_ptr(std::runtime_error("the asynchronous operation failed")));
    }
  });
  return done.Task();
}

}  // namespace KorvixGames
