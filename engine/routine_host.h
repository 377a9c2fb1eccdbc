#pragma once

#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

namespace engine {

template <typename T>
class Task;

// Runs routines on behalf of an owner (a component); StopAll ends every routine it started.
class RoutineHost {
 public:
  RoutineHost() = default;
  RoutineHost(const RoutineHost&) = delete;
  RoutineHost& operator=(const RoutineHost&) = delete;
  ~RoutineHost();

  // Starts body(token) at once (it runs to its first suspension). A stop request makes its
  // pending wait end with engine::OperationCanceled, which ends the routine quietly.
  // The routine passes the token to its waits (its awaits of tasks take it without being told,
  // when the coroutine has it as a parameter); any other failure is logged as an exception.
  // `body` is kept alive until the routine ends, though a coroutine lambda should still take
  // what it needs as parameters rather than captures. While the host is closed, the routine is
  // not started and an error is logged.
  void Start(std::function<Task<void>(std::stop_token)> body);
  // Requests stop on every routine and, before returning, resumes each waiting one with
  // OperationCanceled on the main thread (see engine/awaitables.h): a routine's clean-up runs
  // while its owner is still there.
  void StopAll();
  // Routines started here that have not ended yet (a stopped one counts until it has ended).
  bool HasRunning() const;

  // A closed host stops its routines and refuses new ones (its owner is inactive or destroyed).
  void SetOpen(bool open);
  bool IsOpen() const { return open_; }

 private:
  struct Routine;
  static Task<void> Run(std::shared_ptr<Routine> routine);
  void Prune();

  std::vector<std::shared_ptr<Routine>> routines_;
  bool open_ = true;
};

}  // namespace engine
