#include "economy/save_checkpoint.h"

#include <utility>

#include "economy/game_state_on_closing.h"
#include "engine/awaitables.h"
#include "engine/spawn.h"
#include "storage/i_credits.h"
#include "storage/one_request_scope.h"

namespace GameEconomy {

// Held by the running interval too, so a wait that ends after the checkpoint is gone saves nothing
// through freed memory.
struct SaveCheckpoint::Services {
  std::shared_ptr<Plumvale2::OffGameTimer::GameStateOnClosing> sessionEnd;
  std::shared_ptr<KorvixGames::ICredits> wallet;

  void Save() const {
    KorvixGames::Database::OneRequestScope together;
    if (sessionEnd) sessionEnd->SaveCheckpoint();
    if (wallet) wallet->SaveCredits();
  }
};

SaveCheckpoint::SaveCheckpoint(KorvixGames::ApplicationStateRelay* application,
                               std::shared_ptr<Plumvale2::OffGameTimer::GameStateOnClosing> sessionEnd,
                               std::shared_ptr<KorvixGames::ICredits> wallet)
    : services(std::make_shared<Services>(Services{std::move(sessionEnd), std::move(wallet)})),
      application(application) {
  if (application != nullptr) focusToken = application->FocusChanged.Add(this, &SaveCheckpoint::OnFocusChanged);
}

SaveCheckpoint::~SaveCheckpoint() {
  Stop();
  if (auto* relay = application.Get()) relay->FocusChanged.Remove(focusToken);
}

void SaveCheckpoint::Start() {
  if (running) return;
  running = true;
  SaveNow();
  if (focused) StartInterval();
}

void SaveCheckpoint::Stop() {
  running = false;
  StopInterval();
}

void SaveCheckpoint::SaveNow() { services->Save(); }

void SaveCheckpoint::OnFocusChanged(bool hasFocus) {
  focused = hasFocus;
  if (!running) return;
  // Focus loss has saves of its own; the interval starts afresh when the player is back.
  if (hasFocus) {
    StartInterval();
  } else {
    StopInterval();
  }
}

void SaveCheckpoint::StartInterval() {
  StopInterval();
  interval = std::stop_source();
  engine::Spawn(Repeat(services, interval.get_token()), "SaveCheckpoint");
}

void SaveCheckpoint::StopInterval() {
  if (interval.stop_possible()) interval.request_stop();
  interval = std::stop_source(std::nostopstate);
}

engine::Task<void> SaveCheckpoint::Repeat(std::shared_ptr<Services> services, std::stop_token token) {
  for (;;) {
    co_await engine::Delay(kIntervalSeconds, engine::TimeKind::Unscaled, token);
    // A stop that came in the same frame as the end of the wait wins.
    if (token.stop_requested()) co_return;
    services->Save();
  }
}

}  // namespace GameEconomy
