#pragma once

#include <functional>
#include <memory>
#include <stop_token>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/task.h"

namespace KorvixGames {

// A callback run by a timed routine on a host component. Keep it owned by a std::shared_ptr:
// the running routine holds it, so the owner may drop it while it runs.
class Wait : public std::enable_shared_from_this<Wait> {
 public:
  virtual ~Wait() = default;
  Wait(const Wait&) = delete;
  Wait& operator=(const Wait&) = delete;

  bool Paused() const { return paused; }
  void SetPaused(bool value) { paused = value; }
  // Null once the host is destroyed.
  engine::Component* Host() const { return host.Get(); }
  const std::function<void()>& Callback() const { return callback; }

  // Clears Paused and runs WaitAndDo on the host; an error log when already running or when the
  // host is gone.
  virtual void Start();
  // Ends the run at once (no later firing, also when called from the callback); an error log
  // when not running.
  virtual void Stop();

 protected:
  Wait(engine::Component* host, std::function<void()> callback);

  // The routine. Ends quietly with engine::OperationCanceled when `token` is stopped; after the
  // callback it must check the token before touching its state, as the callback may have
  // stopped and restarted it.
  virtual engine::Task<void> WaitAndDo(std::stop_token token) = 0;

  // True while a run is under way.
  bool Running() const { return running; }

 private:
  static engine::Task<void> Run(std::shared_ptr<Wait> self, std::stop_source run, std::stop_token hostToken);

  engine::Handle<engine::Component> host;
  std::function<void()> callback;
  bool paused = false;
  bool running = false;
  // The current run; a stop request ends it.
  std::stop_source routine{std::nostopstate};
};

}  // namespace KorvixGames
