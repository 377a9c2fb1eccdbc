#pragma once

#include <exception>
#include <string>

#include "engine/task.h"

namespace engine {

// Lets a task run on with nobody awaiting it. When it fails, the failure is logged as an
// exception naming `what`; OperationCanceled counts as a quiet end.
void Spawn(Task<void> task, std::string what);

namespace detail {
// Logs `error` as a failure of `what`, unless it is empty or a cancellation.
void LogFailure(const std::exception_ptr& error, const std::string& what);
}  // namespace detail

}  // namespace engine
