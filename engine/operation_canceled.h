#pragma once

#include <exception>

namespace engine {

// Thrown into a coroutine whose wait was ended by a stop request. Routines and spawned tasks
// treat it as a quiet end, not as a failure.
class OperationCanceled : public std::exception {
 public:
  const char* what() const noexcept override { return "The operation was canceled."; }
};

}  // namespace engine
