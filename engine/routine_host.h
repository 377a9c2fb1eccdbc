#pragma once

#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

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
  // The routine passes the token to its waits; any other failure is logged as an exception.
  // `body` is kept alive until the routine ends, though a coroutine lambda should still take
  // what it needs as parameters rather than captures.
  void Start(std::function<Task<void>(std::stop_token)> body);
  // Requests stop on every routine; each ends at its next wait (see engine/awaitables.h), which
  // throws OperationCanceled instead of resuming normally.
  void StopAll();
  // Routines started here that have not ended yet (a stopped one counts until it has ended).
  bool HasRunning() const;

 private:
  struct Routine;
  static Task<void> Run(std::shared_ptr<Routine> routine);
  void Prune();

  std::vector<std::shared_ptr<Routine>> routines_;
};

}  // namespace engine
