#pragma once

// Test double (header only, so it stays out of the library).

#include <optional>
#include <stdexcept>

#include "economy/i_game_state_on_closing.h"
#include "engine/date_time.h"
#include "engine/time_span.h"

namespace plumtest {

// A session-end record set by the test: none until Set.
class FakeGameStateOnClosing final : public Plumvale2::OffGameTimer::IGameStateOnClosing {
 public:
  void Set(engine::DateTime quitTime, engine::DateTime resumeTime) {
    quit = quitTime;
    resume = resumeTime;
    rainMultiplier = 0;
    setBack = engine::TimeSpan::Zero();
  }
  // The last session was played with the device clock this far behind the highest time seen.
  void SetClockSetBack(engine::TimeSpan span) { setBack = span; }
  void SetRain(int multiplier, engine::DateTime endTime) {
    rainMultiplier = multiplier;
    rainEnd = endTime;
  }
  void Clear() { quit.reset(); }

  bool HasSessionEndState() const override { return quit.has_value(); }
  engine::DateTime GetLastSessionStopTime() const override { return Need(quit); }
  engine::DateTime GetSessionResumeTime() const override { return Need(resume); }
  engine::TimeSpan GetTimeOffline() const override { return Need(resume) - Need(quit) - setBack; }
  engine::TimeSpan GetClockSetBack() const override {
    Need(quit);
    return setBack;
  }
  bool WasPowerRainActiveWhenExiting() const override {
    Need(quit);
    return rainMultiplier > 0;
  }
  bool PowerRainEndedOffline() const override { return WasPowerRainActiveWhenExiting() && rainEnd < Need(resume); }
  engine::DateTime GetPowerRainEndTime() const override {
    Need(quit);
    return rainEnd;
  }
  int GetPowerRainMultiplier() const override {
    Need(quit);
    return rainMultiplier;
  }

 private:
  static engine::DateTime Need(const std::optional<engine::DateTime>& time) {
    if (!time) throw std::logic_error("FakeGameStateOnClosing: no record");
    return *time;
  }
  std::optional<engine::DateTime> quit, resume;
  engine::DateTime rainEnd;
  engine::TimeSpan setBack;
  int rainMultiplier = 0;
};

}  // namespace plumtest
