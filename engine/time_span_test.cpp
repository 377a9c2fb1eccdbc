/*
 * Checks a duration type that counts ticks, 10,000,000 to the second, in a signed 64-bit integer.
 * Unit factories round a number to ticks, arithmetic must throw instead of wrapping, and the parts
 * and text are derived from the tick count. The tests share no state, so they can run in any
 * order.
 */
#include "engine/time_span.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

TEST(TimeSpanTest, FromUnitsRoundsToNearestTickAndKeepsWholeValuesExact) {
  struct Case {
    TimeSpan span;
    std::int64_t ticks;
  };
  // 0.00016 ms is 1.6 ticks, so rounding gives 2 where truncation would give 1. The expected
  // values for the two huge inputs are integer products, because doubles above 2^53 can't hold
  // each tick.
  const Case cases[] = {
      {TimeSpan::FromSeconds(1.5), 15'000'000},
      // 0.29 * 1e7 is 2899999.9999999995 in doubles: truncation would lose a tick.
      {TimeSpan::FromSeconds(0.29), 2'900'000},
      {TimeSpan::FromMilliseconds(0.00016), 2},
      {TimeSpan::FromMinutes(-2.5), -1'500'000'000},
      {TimeSpan::FromHours(-1.5), -54'000'000'000},
      {TimeSpan::FromDays(1), TimeSpan::TicksPerDay},
      // Near the top of the range a product in doubles would be off by hundreds of ticks.
      {TimeSpan::FromDays(10'675'199), 10'675'199 * TimeSpan::TicksPerDay},
      {TimeSpan::FromMilliseconds(-922'337'203'685'477), -922'337'203'685'477 * 10'000},
  };
  for (const auto& c : cases) EXPECT_EQ(c.span.Ticks(), c.ticks);
}

TEST(TimeSpanTest, OutOfRangeAndNotANumberThrow) {
  // 10,675,199 whole days still fit, as the rounding test shows; one more day passes the 64-bit
  // limit.
  EXPECT_THROW(TimeSpan::FromDays(10'675'200), std::overflow_error);
  // Infinity counts as a value too large, while NaN has no place in the range and gets its own
  // exception type.
  EXPECT_THROW(TimeSpan::FromSeconds(INFINITY), std::overflow_error);
  EXPECT_THROW(TimeSpan::FromSeconds(NAN), std::invalid_argument);
  EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), std::overflow_error);
  EXPECT_THROW(TimeSpan::MinValue() - TimeSpan(1), std::overflow_error);
  // The minimum lies one tick further from zero than the maximum, so neither its negation nor its
  // absolute value can be represented.
  EXPECT_THROW(-TimeSpan::MinValue(), std::overflow_error);
  EXPECT_THROW(TimeSpan::MinValue().Duration(), std::overflow_error);
  EXPECT_THROW(TimeSpan::MaxValue() * 2.0, std::overflow_error);
  EXPECT_THROW(TimeSpan::FromSeconds(1) / 0.0, std::overflow_error);
}

TEST(TimeSpanTest, ComponentsTotalsAndArithmetic) {
  const TimeSpan span = TimeSpan::FromDays(1) + TimeSpan::FromHours(2) + TimeSpan::FromMinutes(3) +
                        TimeSpan::FromSeconds(4) + TimeSpan::FromMilliseconds(5);
  EXPECT_EQ(span.Days(), 1);
  EXPECT_EQ(span.Hours(), 2);
  EXPECT_EQ(span.Minutes(), 3);
  EXPECT_EQ(span.Seconds(), 4);
  EXPECT_EQ(span.Milliseconds(), 5);
  EXPECT_DOUBLE_EQ(span.TotalSeconds(), 93'784.005);
  EXPECT_DOUBLE_EQ(span.TotalHours(), 93'784.005 / 3600);

  // Each part carries the sign of the whole span, so -1 day goes with -2 hours, not with a
  // positive remainder.
  const TimeSpan negative = -span;
  EXPECT_EQ(negative.Days(), -1);
  EXPECT_EQ(negative.Hours(), -2);
  EXPECT_EQ(negative.Milliseconds(), -5);
  EXPECT_EQ(negative.Duration(), span);
  EXPECT_LT(negative, TimeSpan::Zero());

  EXPECT_EQ(TimeSpan::FromSeconds(10) * 1.5, TimeSpan::FromSeconds(15));
  EXPECT_EQ(TimeSpan::FromSeconds(10) / 4, TimeSpan::FromSeconds(2.5));
  // Dividing by a span gives a plain ratio, 180 s / 90 s = 2.0; dividing by a number gives a span.
  EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(3) / TimeSpan::FromSeconds(90), 2.0);
  EXPECT_EQ(TimeSpan::FromSeconds(5) - TimeSpan::FromSeconds(7), TimeSpan::FromSeconds(-2));
}

TEST(TimeSpanTest, ToStringUsesTheConstantForm) {
  struct Case {
    TimeSpan span;
    const char* text;
  };
  const Case cases[] = {
      {TimeSpan::Zero(), "00:00:00"},
      {TimeSpan::FromDays(1.5), "1.12:00:00"},
      {TimeSpan::FromSeconds(-61.25), "-00:01:01.2500000"},
      {TimeSpan(-1), "-00:00:00.0000001"},
      {TimeSpan::MinValue(), "-10675199.02:48:05.4775808"},
      {TimeSpan::MaxValue(), "10675199.02:48:05.4775807"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.span.ToString(), c.text);
}

}  // namespace
}  // namespace engine
