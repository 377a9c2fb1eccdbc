/*
 * Drives the static frame clock by hand: a test sets the scale, begins a frame of known length and
 * reads the resulting times. The clock is shared by the whole process, so each test resets it
 * before and after, or scale and totals would leak into the next one.
 */
#include "engine/time.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/log_capture.h"

namespace engine {
namespace {

TEST(TimeTest, ScaledFrameTimeIsClampedAndScaled) {
  TimeDriver::Reset();
  struct Case { double frame; double scale; double expectedDelta; };
  // The clamp comes before the scale: a 10 s frame is cut to 1/3 s, then doubled to 2/3 s.
  const Case cases[] = {{0.1, 1, 0.1}, {0.1, 0.5, 0.05}, {10.0, 1, 1.0 / 3.0}, {10.0, 2, 2.0 / 3.0}, {0.1, 0, 0}};
  for (const auto& c : cases) {
    Time::SetTimeScale(c.scale);
    TimeDriver::BeginFrame(c.frame);
    EXPECT_DOUBLE_EQ(Time::DeltaTime(), c.expectedDelta) << c.frame << " x " << c.scale;
    EXPECT_DOUBLE_EQ(Time::UnscaledDeltaTime(), c.frame);
  }
  EXPECT_EQ(Time::FrameCount(), 5);
  // Unscaled time ignores clamp and scale: 0.1 + 0.1 + 10 + 10 + 0.1 = 20.3.
  EXPECT_DOUBLE_EQ(Time::UnscaledTime(), 20.3);
  TimeDriver::Reset();
}

TEST(TimeTest, SetTimeScaleRefusesNonFiniteAndNegativeValues) {
  TimeDriver::Reset();
  Time::SetTimeScale(0.5);
  for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), -1.0}) {
    SCOPED_TRACE(bad);
    LogCapture log;
    Time::SetTimeScale(bad);
    EXPECT_EQ(Time::TimeScale(), 0.5);
    EXPECT_TRUE(log.Contains(LogType::Error, "SetTimeScale"));
  }
  TimeDriver::BeginFrame(0.1);
  EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), 0.05);
  Time::SetTimeScale(0);  // a pause is a valid scale
  EXPECT_EQ(Time::TimeScale(), 0);
  TimeDriver::Reset();
}

}  // namespace
}  // namespace engine
