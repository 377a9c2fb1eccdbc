/*
 * Checks the fake clock's standing still, moving, conversion and limits, the return to the system
 * clock, and reads made while another thread advances it. The clock is shared by the whole
 * process, so the fixture restores the system clock after each test.
 */
#include "engine/utc_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace engine {
namespace {

class UtcClockTest : public ::testing::Test {
 protected:
  void TearDown() override { UtcClock::UseSystem(); }
};

TEST_F(UtcClockTest, FakeClockStandsStillUntilMoved) {
  const DateTime start(2024, 3, 5, 6, 7, 8, DateTimeKind::Utc);
  UtcClock::UseFake(start);
  EXPECT_TRUE(UtcClock::IsFake());
  EXPECT_EQ(UtcClock::Now(), start);
  EXPECT_EQ(UtcClock::Now(), start);
  EXPECT_EQ(UtcClock::Now().Kind(), DateTimeKind::Utc);

  UtcClock::AdvanceFake(90.5);
  EXPECT_EQ(UtcClock::Now(), start.AddSeconds(90.5));
  UtcClock::AdvanceFake(TimeSpan::FromDays(-1));
  // DateTime's own UtcNow, Now and Today are expected to follow the fake clock too.
  EXPECT_EQ(DateTime::UtcNow(), start.AddSeconds(90.5).AddDays(-1));
  EXPECT_EQ(DateTime::Now(), DateTime::UtcNow().ToLocalTime());
  EXPECT_EQ(DateTime::Today(), DateTime::UtcNow().ToLocalTime().Date());

  UtcClock::SetFake(DateTime(2030, 1, 1));  // unspecified counts as UTC
  EXPECT_EQ(UtcClock::Now(), DateTime(2030, 1, 1));
  // Made from a UTC value and converted back by UseFake, so the expectation does not depend on the
  // machine's time zone.
  const DateTime local = DateTime(2030, 6, 1, DateTimeKind::Utc).ToLocalTime();
  UtcClock::UseFake(local);
  EXPECT_EQ(UtcClock::Now(), DateTime(2030, 6, 1));

  UtcClock::SetFake(DateTime::MaxValue());
  // One second past the largest DateTime is out of range, and the failed advance must leave the
  // clock unchanged.
  EXPECT_THROW(UtcClock::AdvanceFake(1), std::out_of_range);
  EXPECT_EQ(UtcClock::Now(), DateTime::MaxValue());
}

TEST_F(UtcClockTest, SystemClockIsTheDefaultAndCannotBeAdvanced) {
  UtcClock::UseFake(DateTime(2001, 1, 1, DateTimeKind::Utc));
  UtcClock::UseSystem();
  EXPECT_FALSE(UtcClock::IsFake());
  EXPECT_THROW(UtcClock::AdvanceFake(1), std::logic_error);
  const DateTime now = UtcClock::Now();
  EXPECT_EQ(now.Kind(), DateTimeKind::Utc);
  EXPECT_GE(now.Year(), 2024);
  // The epoch's own Unix time is zero, so this compares the clock with std::time, allowing it to
  // be up to 60 seconds ahead.
  EXPECT_LE(now.ToUnixTimeSeconds() - DateTime::UnixEpoch().ToUnixTimeSeconds(),
            static_cast<std::int64_t>(std::time(nullptr)) + 60);
}

TEST_F(UtcClockTest, ReadersOnOtherThreadsSeeWholeSteps) {
  const DateTime start(2024, 1, 1, DateTimeKind::Utc);
  UtcClock::UseFake(start);
  std::atomic<bool> done{false};
  std::atomic<int> faults{0};
  std::thread reader([&] {
    DateTime last = start;
    while (!done.load()) {
      const DateTime now = UtcClock::Now();
      // Each advance is one whole second, so a time that runs backwards or lies a fraction of a
      // second from the start is a fault. Faults are counted here and checked after the join.
      if (now < last || (now - start).Ticks() % TimeSpan::TicksPerSecond != 0) ++faults;
      last = now;
    }
  });
  for (int i = 0; i < 2000; ++i) UtcClock::AdvanceFake(1);
  done = true;
  reader.join();
  EXPECT_EQ(faults.load(), 0);
  EXPECT_EQ(UtcClock::Now(), start.AddSeconds(2000));
}

}  // namespace
}  // namespace engine
