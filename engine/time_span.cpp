/*
 * Does the arithmetic, conversion and printing of time spans on whole 64-bit ticks, throwing
 * instead of wrapping when a result doesn't fit. Values that pass through floating point end in
 * RoundToTicks, which checks the range before converting back.
 */
#include "engine/time_span.h"

#include <cmath>
#include <ostream>
#include <stdexcept>

#include "engine/number_text.h"

namespace engine {
namespace {

// A double holds 2^63 exactly but not INT64_MAX, which would round up to it. Hence the upper test
// is >=, while the lower bound itself is still a valid tick count.
constexpr double kTwoTo63 = 9223372036854775808.0;

std::int64_t RoundToTicks(double ticks) {
  if (std::isnan(ticks)) throw std::invalid_argument("TimeSpan: value is not a number");
  // In the default rounding mode halves go to the even neighbour: 2.5 ticks become 2.
  const double rounded = std::nearbyint(ticks);
  if (rounded >= kTwoTo63 || rounded < -kTwoTo63) {
    throw std::overflow_error("TimeSpan: value is too large or too small for a TimeSpan");
  }
  return static_cast<std::int64_t>(rounded);
}

std::int64_t CheckedAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) {
    throw std::overflow_error("TimeSpan: result is too large or too small for a TimeSpan");
  }
  return sum;
}

}  // namespace

// For 1.5 seconds the whole part gives 10,000,000 ticks and the fraction 5,000,000. Truncation
// keeps both parts on the same side of zero, so -1.5 splits into -1 and -0.5.
TimeSpan TimeSpan::FromUnits(double value, std::int64_t ticksPerUnit) {
  if (std::isnan(value)) throw std::invalid_argument("TimeSpan: value is not a number");
  // Whole units are multiplied in integers so large whole values stay exact; only the fraction
  // goes through floating point.
  const double whole = std::trunc(value);
  // Keeps the integer product below in range, and stops infinity before value - whole would turn
  // it into NaN.
  if (std::fabs(whole) > static_cast<double>(INT64_MAX / ticksPerUnit)) {
    throw std::overflow_error("TimeSpan: value is too large or too small for a TimeSpan");
  }
  const std::int64_t wholeTicks = static_cast<std::int64_t>(whole) * ticksPerUnit;
  const std::int64_t fractionTicks =
      RoundToTicks((value - whole) * static_cast<double>(ticksPerUnit));
  // The whole part may fit while the added fraction goes past the limit.
  return TimeSpan(CheckedAdd(wholeTicks, fractionTicks));
}

TimeSpan TimeSpan::Duration() const { return ticks_ < 0 ? Negate() : *this; }

TimeSpan TimeSpan::Negate() const {
  if (ticks_ == INT64_MIN)
    throw std::overflow_error("TimeSpan: the minimum value cannot be negated");
  return TimeSpan(-ticks_);
}

TimeSpan operator+(TimeSpan a, TimeSpan b) { return TimeSpan(CheckedAdd(a.ticks_, b.ticks_)); }

// Has its own check because adding the negated b would fail for the minimum value, which has no
// positive counterpart.
TimeSpan operator-(TimeSpan a, TimeSpan b) {
  std::int64_t difference = 0;
  if (__builtin_sub_overflow(a.ticks_, b.ticks_, &difference)) {
    throw std::overflow_error("TimeSpan: result is too large or too small for a TimeSpan");
  }
  return TimeSpan(difference);
}

// Ticks pass through a double, so spans beyond 2^53 ticks, roughly 28 years, may lose single ticks
// even with a factor of 1.
TimeSpan operator*(TimeSpan span, double factor) {
  return TimeSpan(RoundToTicks(static_cast<double>(span.ticks_) * factor));
}

// Dividing by zero gives infinity and so std::overflow_error, or NaN and std::invalid_argument for
// a zero span.
TimeSpan operator/(TimeSpan span, double divisor) {
  return TimeSpan(RoundToTicks(static_cast<double>(span.ticks_) / divisor));
}

// Unchecked: a zero b gives infinity or NaN.
double operator/(TimeSpan a, TimeSpan b) {
  return static_cast<double>(a.ticks_) / static_cast<double>(b.ticks_);
}

std::string TimeSpan::ToString() const {
  std::string out;
  // Unsigned magnitude, so the minimum value prints without overflow.
  std::uint64_t magnitude = static_cast<std::uint64_t>(ticks_);
  if (ticks_ < 0) {
    out += '-';
    magnitude = ~magnitude + 1;
  }
  const std::uint64_t perDay = TicksPerDay;
  const std::uint64_t days = magnitude / perDay;
  const std::uint64_t rest = magnitude % perDay;
  if (days != 0) {
    AppendZeroPadded(out, days, 1);
    out += '.';
  }
  // The rest is under one day, so hours need no remainder.
  AppendZeroPadded(out, rest / TicksPerHour, 2);
  out += ':';
  AppendZeroPadded(out, rest / TicksPerMinute % 60, 2);
  out += ':';
  AppendZeroPadded(out, rest / TicksPerSecond % 60, 2);
  // Seven digits because a second has 10^7 ticks: 1.5 seconds prints as 00:00:01.5000000.
  if (const std::uint64_t fraction = rest % TicksPerSecond; fraction != 0) {
    out += '.';
    AppendZeroPadded(out, fraction, 7);
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, TimeSpan span) { return out << span.ToString(); }

}  // namespace engine
