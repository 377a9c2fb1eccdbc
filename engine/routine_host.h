#pragma once

#include <functional>
#include <stop_token>

namespace engine {

template <typename T>
class Task;

// Runs routines on behalf of an owner (a component); StopAll ends every routine it started.
// (Interface fixed; the async module implements it.)
class RoutineHost {
 public:
  RoutineHost() = default;
  RoutineHost(const RoutineHost&) = delete;
  RoutineHost& operator=(const RoutineHost&) = delete;
  ~RoutineHost();

  // Starts body(token) at once (it runs to its first suspension). A stop request makes its
  // pending wait end with engine::OperationCanceled, which ends the routine quietly.
  void Start(std::function<Task<void>(std::stop_token)> body);
  void StopAll();
  bool HasRunning() const;
};

}  // namespace engine
