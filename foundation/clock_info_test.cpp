/*
 * Checks the derived clock values against a table of ordinary, empty and negative cycles, with the
 * UTC clock set to a fake moment for each row.
 */
#include "foundation/clock_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/utc_clock.h"

namespace KorvixGames::Clock {
namespace {

TEST(ClockInfoTest, DerivedValuesFollowTheUtcClock) {
  const engine::DateTime t0(2026, 3, 1, 8, 0, 0, engine::DateTimeKind::Utc);
  struct Case {
    const char* what;
    double start;  // seconds from t0
    double end;
    double now;
    double remaining;
    double progress;
    double elapsedCycle;
    double remainingCycle;
  };
  // In the row between end and start, elapsed is -5 and the cycle -10; -5 is not below -10, so the
  // elapsed value goes on to the no-cycle branch and is 0, not -5.
  const std::vector<Case> cases = {
      {"just set", 0, 60, 0, 60, 0, 0, 60},
      {"half way", 0, 60, 30, 30, 0.5, 30, 30},
      {"at the end", 0, 60, 60, 0, 1, 0, 60},
      {"half a cycle past the end", 0, 60, 90, -30, 1.5, 30, 30},
      {"in the third cycle", 0, 60, 150, -90, 2.5, 30, 30},
      {"before the start", 10, 70, 0, 70, -10.0 / 60, -10, 70},
      {"no cycle, before", 0, 0, -5, 5, 0, -5, 5},
      {"no cycle, at it", 0, 0, 0, 0, 1, 0, 0},
      {"no cycle, after", 0, 0, 5, -5, 1, 0, 0},
      {"negative cycle, before its end", 0, -10, -20, 10, 0, -20, 10},
      {"negative cycle, between end and start", 0, -10, -5, -5, 0, 0, 0},
      {"negative cycle, after its start", 0, -10, 5, -15, 1, 0, 0},
  };
  for (const auto& c : cases) {
    // The fake time must be in place before the reads below, since the clock object stores only
    // its start and end.
    engine::UtcClock::UseFake(t0.AddSeconds(c.now));
    const ClockInfo clock("clock", t0.AddSeconds(c.start), t0.AddSeconds(c.end));
    EXPECT_DOUBLE_EQ(clock.RemainingTime().TotalSeconds(), c.remaining) << c.what;
    EXPECT_DOUBLE_EQ(clock.ElapsedTime().TotalSeconds(), c.now - c.start) << c.what;
    EXPECT_DOUBLE_EQ(clock.CycleTime().TotalSeconds(), c.end - c.start) << c.what;
    EXPECT_DOUBLE_EQ(clock.Progress(), c.progress) << c.what;
    EXPECT_DOUBLE_EQ(clock.ElapsedCycleTimeInSeconds(), c.elapsedCycle) << c.what;
    EXPECT_DOUBLE_EQ(clock.RemainingCycleTimeInSeconds(), c.remainingCycle) << c.what;
  }
  // The fake clock outlives the test body, so the system clock is put back; a failed EXPECT does
  // not leave the loop, so this line is still reached.
  engine::UtcClock::UseSystem();
}

}  // namespace
}  // namespace KorvixGames::Clock
