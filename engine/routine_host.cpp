#include "engine/routine_host.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"
#include "engine/scheduler.h"
#include "engine/spawn.h"
#include "engine/task.h"

namespace engine {

// Shared by the host and the running routine, so either may go first.
struct RoutineHost::Routine {
  std::function<Task<void>(std::stop_token)> body;
  std::stop_source source;
  bool done = false;
};

RoutineHost::~RoutineHost() { StopAll(); }

Task<void> RoutineHost::Run(std::shared_ptr<Routine> routine) {
  // Also marks a routine whose frame is destroyed unresumed (Scheduler::Reset) as ended.
  struct EndMark {
    Routine& routine;
    ~EndMark() { routine.done = true; }
  } mark{*routine};
  Task<void> body = routine->body(routine->source.get_token());
  co_await body;
}

void RoutineHost::Start(std::function<Task<void>(std::stop_token)> body) {
  Prune();
  if (!body) return;
  if (!open_) {
    Log::Error("RoutineHost::Start: its owner is inactive or destroyed; the routine was not started");
    return;
  }
  auto routine = std::make_shared<Routine>();
  routine->body = std::move(body);
  routines_.push_back(routine);
  Spawn(Run(std::move(routine)), "Routine");
}

void RoutineHost::StopAll() {
  // A snapshot: the routines' clean-up may start or stop routines here.
  const auto routines = routines_;
  for (const auto& routine : routines) routine->source.request_stop();
  if (!routines.empty() && Scheduler::Main().IsMainThread()) Scheduler::Main().RunCancellations();
  Prune();
}

void RoutineHost::SetOpen(bool open) {
  open_ = open;
  if (!open) StopAll();
}

bool RoutineHost::HasRunning() const {
  return std::any_of(routines_.begin(), routines_.end(), [](const auto& routine) { return !routine->done; });
}

void RoutineHost::Prune() {
  std::erase_if(routines_, [](const auto& routine) { return routine->done; });
}

}  // namespace engine
