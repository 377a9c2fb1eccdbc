#pragma once

#include <string>
#include <utility>

#include "engine/date_time.h"
#include "engine/time_span.h"

namespace KorvixGames::Clock {

// A named span of wall-clock time in UTC. Immutable; every derived value is computed from
// engine::UtcClock::Now() when it is read.
//
// A cycle of zero or negative length (start at or after end: stored times keep whole seconds
// only, so a cycle shorter than a second can come back from the database with no length) has no
// position inside it: Progress is 0 before the start and 1 from the start on, and the cycle
// values are 0 after the end, never NaN or infinite.
class ClockInfo {
 public:
  ClockInfo(std::string id, engine::DateTime startTime, engine::DateTime endTime)
      : id_(std::move(id)), startTime_(startTime), endTime_(endTime) {}

  const std::string& Id() const { return id_; }
  engine::DateTime StartTime() const { return startTime_; }
  engine::DateTime EndTime() const { return endTime_; }

  // EndTime − now; negative after the end.
  engine::TimeSpan RemainingTime() const;
  // now − StartTime.
  engine::TimeSpan ElapsedTime() const;
  // EndTime − StartTime.
  engine::TimeSpan CycleTime() const;
  // Elapsed seconds ÷ cycle seconds, not clamped: 2.5 means two and a half cycles have passed.
  double Progress() const;
  // The elapsed seconds while they are below the cycle length, else the position inside the
  // current repetition of the cycle (elapsed modulo cycle).
  double ElapsedCycleTimeInSeconds() const;
  // Seconds to EndTime while the clock runs; after the end, the seconds to the next cycle
  // boundary counted from StartTime in steps of the cycle length.
  double RemainingCycleTimeInSeconds() const;

  friend bool operator==(const ClockInfo&, const ClockInfo&) = default;

 private:
  std::string id_;
  engine::DateTime startTime_;
  engine::DateTime endTime_;
};

}  // namespace KorvixGames::Clock
