/*
 * Represents a length of time as a single signed 64-bit tick count from which every other figure
 * is derived. Plain accessors either split the span into calendar-like parts or give the whole of
 * it in one unit, and can run at compile time. Conversions from floating point and the arithmetic
 * operators return new spans and check their range, so overflow never wraps silently.
 */
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace engine {

// A signed length of time in ticks of 100 ns, the resolution DateTime uses.
// Out-of-range results throw std::overflow_error; NaN input throws std::invalid_argument.
class TimeSpan {
 public:
  // Each unit is built from the one below: a second is 10,000,000 ticks and a day 864,000,000,000.
  // The 64-bit type keeps these products and the divisions by them in integers.
  static constexpr std::int64_t TicksPerMillisecond = 10'000;
  static constexpr std::int64_t TicksPerSecond = 1'000 * TicksPerMillisecond;
  static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

  constexpr TimeSpan() = default;
  // Explicit, so a bare number never turns into a span without the caller saying that it means
  // ticks.
  constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}

  static constexpr TimeSpan Zero() { return TimeSpan(); }
  // Has no positive counterpart, so Negate and Duration throw for it.
  static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
  static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }

  static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
  // Rounded to the nearest tick; whole values convert exactly even when very large.
  static TimeSpan FromMilliseconds(double value) { return FromUnits(value, TicksPerMillisecond); }
  // FromSeconds(1.5) gives 15,000,000 ticks.
  static TimeSpan FromSeconds(double value) { return FromUnits(value, TicksPerSecond); }
  static TimeSpan FromMinutes(double value) { return FromUnits(value, TicksPerMinute); }
  static TimeSpan FromHours(double value) { return FromUnits(value, TicksPerHour); }
  static TimeSpan FromDays(double value) { return FromUnits(value, TicksPerDay); }

  constexpr std::int64_t Ticks() const { return ticks_; }

  // Whole components, truncated toward zero and carrying the sign of the span.
  constexpr std::int64_t Days() const { return ticks_ / TicksPerDay; }
  // The division drops the smaller units and the remainder takes off whole days: 25 hours give
  // Days() 1 and Hours() 1. A span of -90 minutes gives Hours() -1 and Minutes() -30, so the parts
  // still add up to the span.
  constexpr int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
  constexpr int Milliseconds() const {
    return static_cast<int>(ticks_ / TicksPerMillisecond % 1000);
  }

  // The whole span in one unit, fraction included: 90 minutes are 1.5 here in hours, where Hours()
  // gives 1. Very long spans are rounded to what a double can hold.
  constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
  constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
  constexpr double TotalMilliseconds() const {
    return static_cast<double>(ticks_) / TicksPerMillisecond;
  }

  // Goes through Negate for negative spans and so shares its exception.
  TimeSpan Duration() const;  // absolute value
  TimeSpan Negate() const;

  TimeSpan operator-() const { return Negate(); }
  friend TimeSpan operator+(TimeSpan a, TimeSpan b);
  friend TimeSpan operator-(TimeSpan a, TimeSpan b);
  friend TimeSpan operator*(TimeSpan span, double factor);
  friend TimeSpan operator*(double factor, TimeSpan span) { return span * factor; }
  friend TimeSpan operator/(TimeSpan span, double divisor);
  friend double operator/(TimeSpan a, TimeSpan b);
  // The checked operator runs before the assignment, so the span keeps its old value if it throws.
  TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
  TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

  friend constexpr bool operator==(TimeSpan, TimeSpan) = default;
  // Orders by the signed tick count, so a negative span is less than zero however long it is.
  friend constexpr std::strong_ordering operator<=>(TimeSpan, TimeSpan) = default;

  // "[-][d.]hh:mm:ss[.fffffff]", the constant form of the original runtime.
  std::string ToString() const;

 private:
  // Shared by the From functions that take a double. ticksPerUnit must be positive, as it is
  // divided by and used as the scale for the range check.
  static TimeSpan FromUnits(double value, std::int64_t ticksPerUnit);

  std::int64_t ticks_ = 0;
};

std::ostream& operator<<(std::ostream& out, TimeSpan span);

}  // namespace engine
