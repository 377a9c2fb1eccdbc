#pragma once

#include "engine/date_time.h"
#include "engine/time_span.h"

namespace Plumvale2::OffGameTimer {

// How the last session ended: when the game was left, when it came back, and the power rain
// that was running then. Every query but HasSessionEndState needs a record (std::logic_error
// without one), so callers ask HasSessionEndState first.
class IGameStateOnClosing {
 public:
  virtual ~IGameStateOnClosing() = default;

  // A record is in memory: false on the first start until the first quit or focus loss.
  virtual bool HasSessionEndState() const = 0;
  // QuitTime.
  virtual engine::DateTime GetLastSessionStopTime() const = 0;
  // ResumeTime: when the record was last read back; the default date-time right after a save.
  virtual engine::DateTime GetSessionResumeTime() const = 0;
  // ResumeTime - the later of QuitTime and the highest time seen then, not clamped: negative when
  // the device clock was set back. A clock set back and put right again pays only the time
  // really away.
  virtual engine::TimeSpan GetTimeOffline() const = 0;
  // How far the device clock stood behind the highest time seen when the session was left (zero
  // when it did not): the times that session stored, in the record and in its clocks, are early
  // by this much.
  virtual engine::TimeSpan GetClockSetBack() const = 0;
  virtual bool WasPowerRainActiveWhenExiting() const = 0;
  // The rain running at QuitTime ended before ResumeTime.
  virtual bool PowerRainEndedOffline() const = 0;
  virtual engine::DateTime GetPowerRainEndTime() const = 0;
  virtual int GetPowerRainMultiplier() const = 0;
};

}  // namespace Plumvale2::OffGameTimer
