#pragma once

#include <cstdint>
#include <memory>
#include <stop_token>

#include "engine/event.h"
#include "engine/handle.h"
#include "engine/task.h"
#include "foundation/application_state_relay.h"

namespace KorvixGames {
class ICredits;
}
namespace Plumvale2::OffGameTimer {
class GameStateOnClosing;
}

namespace GameEconomy {

// Runs the focus-loss saves every kIntervalSeconds of unscaled time while the application has
// focus, so a kill, which runs no save of its own, counts at most that much of the session again
// at the next start. A checkpoint is one request: the session-end record (with the highest time
// seen) and the wallet's balances, whose save carries what the economy pays offline time from
// (every active branch's row and fruit row, and the branches' clocks; see
// GameEconomyController::WriteMoneyState). It logs no analytics. Main thread only.
//
// Start-up makes it once the economy is loaded and calls Start; the focus changes come from the
// relay given (none: the application counts as focused throughout).
class SaveCheckpoint {
 public:
  static constexpr double kIntervalSeconds = 10;

  // Either service may be null; its part of the checkpoint is then left out.
  SaveCheckpoint(KorvixGames::ApplicationStateRelay* application,
                 std::shared_ptr<Plumvale2::OffGameTimer::GameStateOnClosing> sessionEnd,
                 std::shared_ptr<KorvixGames::ICredits> wallet);
  // Stops.
  ~SaveCheckpoint();
  SaveCheckpoint(const SaveCheckpoint&) = delete;
  SaveCheckpoint& operator=(const SaveCheckpoint&) = delete;

  // A checkpoint now (settling the offline pay of this start), then one every interval while
  // focused; a focus gain starts the interval again. Nothing more while already running.
  void Start();
  // No more checkpoints until Start; the saves already queued are still written.
  void Stop();
  bool IsRunning() const { return running; }
  // One checkpoint now, running or not.
  void SaveNow();

 private:
  struct Services;
  static engine::Task<void> Repeat(std::shared_ptr<Services> services, std::stop_token token);
  void OnFocusChanged(bool hasFocus);
  void StartInterval();
  void StopInterval();

  std::shared_ptr<Services> services;
  bool running = false;
  bool focused = true;
  std::stop_source interval{std::nostopstate};
  engine::Handle<KorvixGames::ApplicationStateRelay> application;
  engine::Event<bool>::Token focusToken = 0;
};

}  // namespace GameEconomy
