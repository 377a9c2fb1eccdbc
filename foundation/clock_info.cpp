/*
 * Derives a clock's values from its two stored times and, except for the cycle length, a fresh
 * reading of UTC time.
 */
#include "foundation/clock_info.h"

#include <cmath>

#include "engine/utc_clock.h"

namespace KorvixGames::Clock {

engine::TimeSpan ClockInfo::RemainingTime() const { return endTime_ - engine::UtcClock::Now(); }

engine::TimeSpan ClockInfo::ElapsedTime() const { return engine::UtcClock::Now() - startTime_; }

engine::TimeSpan ClockInfo::CycleTime() const { return endTime_ - startTime_; }

double ClockInfo::Progress() const {
  const double elapsed = ElapsedTime().TotalSeconds();
  const double cycle = CycleTime().TotalSeconds();
  if (cycle <= 0) return elapsed < 0 ? 0.0 : 1.0;
  return elapsed / cycle;
}

double ClockInfo::ElapsedCycleTimeInSeconds() const {
  const double elapsed = ElapsedTime().TotalSeconds();
  const double cycle = CycleTime().TotalSeconds();
  // Tested before the cycle length, so ahead of the start the value is negative even with no
  // cycle: 5 s before a zero cycle gives -5.
  if (elapsed < cycle) return elapsed;
  if (cycle <= 0) return 0.0;
  return std::fmod(elapsed, cycle);
}

double ClockInfo::RemainingCycleTimeInSeconds() const {
  const double toEnd = RemainingTime().TotalSeconds();
  if (toEnd > 0) return toEnd;
  const double cycle = CycleTime().TotalSeconds();
  if (cycle <= 0) return 0.0;
  // 90 s into a 60 s cycle this is 60 - 30 = 30; exactly at the end it is a full 60.
  return cycle - ElapsedCycleTimeInSeconds();
}

}  // namespace KorvixGames::Clock
