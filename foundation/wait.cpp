/*
 * Starts and stops a callback routine on a host component, one run at a time. Start gives each run
 * its own stop_source; Stop and the host's token both end the run through it, while `running`
 * follows the newest run only.
 */
#include "foundation/wait.h"

#include <utility>

#include "engine/log.h"

namespace KorvixGames {

Wait::Wait(engine::Component* host, std::function<void()> callback) : host(host), callback(std::move(callback)) {}

void Wait::Start() {
  if (running) {
    engine::Log::Error("Cant start an already running condition watcher...");
    return;
  }
  engine::Component* owner = host.Get();
  if (owner == nullptr) {
    engine::Log::Error("Cant start a timed routine without a host...");
    return;
  }
  paused = false;
  running = true;
  routine = std::stop_source();
  std::shared_ptr<Wait> self = shared_from_this();
  std::stop_source run = routine;
  owner->Routines().Start([self, run](std::stop_token hostToken) { return Run(self, run, hostToken); });
}

void Wait::Stop() {
  if (!running) {
    engine::Log::Error("Cant stop a routine that is not running...");
    return;
  }
  // Cleared first, since request_stop calls the registered stop callbacks before it returns.
  running = false;
  routine.request_stop();
}

engine::Task<void> Wait::Run(std::shared_ptr<Wait> self, std::stop_source run, std::stop_token hostToken) {
  // The host stopping its routines (destroyed, deactivated) ends this run too.
  std::stop_callback link(hostToken, [run]() mutable { run.request_stop(); });
  // Ends the run however it ends, unless a newer run has replaced it.
  struct EndMark {
    Wait& wait;
    const std::stop_source& run;
    ~EndMark() {
      // Equal sources share one stop state. After Stop and Start inside the callback they differ,
      // and the old run leaves the new run's flag alone.
      if (wait.routine == run) wait.running = false;
    }
  } mark{*self, run};
  auto body = self->WaitAndDo(run.get_token());
  co_await std::move(body);
}

}  // namespace KorvixGames
