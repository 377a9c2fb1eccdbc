#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/time_span.h"

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A point in the proleptic Gregorian calendar: ticks of 100 ns since 0001-01-01T00:00:00, from
// MinValue (year 1) to MaxValue (the last tick of 9999-12-31), plus a kind telling whether it is
// UTC, local time of the system time zone, or unspecified. Equality and order compare ticks
// only, whatever the kinds. Results outside the range throw std::out_of_range; bad text makes
// Parse... throw std::invalid_argument and TryParse... return false.
class DateTime {
 public:
  static constexpr std::int64_t MinTicks = 0;
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
  static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

  constexpr DateTime() = default;  // MinValue, unspecified
  explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second,
           DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
           DateTimeKind kind = DateTimeKind::Unspecified);

  static constexpr DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return DateTime(MaxTicks); }
  static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }

  // Both read UtcClock, so a fake clock moves them too.
  static DateTime UtcNow();
  static DateTime Now();    // local
  static DateTime Today();  // local midnight

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);
  static DateTime SpecifyKind(DateTime value, DateTimeKind kind) {
    return DateTime(value.ticks_, kind);
  }

  std::int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }

  int Year() const;
  int Month() const;
  int Day() const;
  int DayOfYear() const;
  int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
  int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
  int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
  int Millisecond() const {
    return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000);
  }
  // Qualified return type: the member shares its name with the enumeration.
  engine::DayOfWeek DayOfWeek() const;
  DateTime Date() const;  // midnight of the same day, same kind
  TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

  DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
  DateTime AddTicks(std::int64_t ticks) const;
  // Rounded to the nearest tick.
  DateTime AddMilliseconds(double value) const { return Add(TimeSpan::FromMilliseconds(value)); }
  DateTime AddSeconds(double value) const { return Add(TimeSpan::FromSeconds(value)); }
  DateTime AddMinutes(double value) const { return Add(TimeSpan::FromMinutes(value)); }
  DateTime AddHours(double value) const { return Add(TimeSpan::FromHours(value)); }
  DateTime AddDays(double value) const { return Add(TimeSpan::FromDays(value)); }
  // The day is clamped to the length of the target month (Jan 31 + 1 month = Feb 28/29).
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const;
  TimeSpan Subtract(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
  DateTime Subtract(TimeSpan span) const { return AddTicks(-span.Ticks()); }

  // Local and UTC through the system time zone (the C library's offset for that instant, in
  // whole minutes). An unspecified value counts as local for ToUniversalTime and as UTC for
  // ToLocalTime. A local time that occurs twice (clocks set back) is taken as standard time,
  // unless ToLocalTime made it from the first, summer-time occurrence: the value remembers
  // that, as the original runtime's does, so UTC -> local -> UTC is exact. A local time that
  // never occurs (clocks set forward) is shifted forward by the gap. Results beyond the range
  // are clamped to MinValue / MaxValue.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;

  // Unix time of the instant (as ToUniversalTime), floored to whole seconds / milliseconds.
  std::int64_t ToUnixTimeSeconds() const;
  std::int64_t ToUnixTimeMilliseconds() const;
  static DateTime FromUnixTimeSeconds(std::int64_t seconds);  // kind Utc
  static DateTime FromUnixTimeMilliseconds(std::int64_t milliseconds);

  // Database text "yyyy-MM-dd HH:mm:ss": a local value is converted to UTC first, an
  // unspecified one is written as it is; the fraction of a second is dropped. Parsing gives a
  // UTC value.
  std::string ToDatabaseText() const;
  static DateTime ParseDatabaseText(std::string_view text);
  static bool TryParseDatabaseText(std::string_view text, DateTime& result);

  // Round-trip text "yyyy-MM-ddTHH:mm:ss.fffffffK": K is "Z" for UTC, the local offset "+hh:mm"
  // or "-hh:mm" for local, nothing for unspecified. The Trimmed form drops trailing zeros of
  // the fraction, and the point with them when the fraction is zero.
  std::string ToRoundTripText() const;
  std::string ToRoundTripTextTrimmed() const;
  // Accepts 0 to 7 fraction digits. "Z" gives a UTC value, no zone an unspecified one, and an
  // offset a local value: the instant it names, converted to the system time zone.
  static DateTime ParseRoundTripText(std::string_view text);
  static bool TryParseRoundTripText(std::string_view text, DateTime& result);

  // Calendar date "yyyyMMdd" of the value as it stands (no zone conversion); parsing gives
  // midnight, unspecified.
  std::string ToCompactDateText() const;
  static DateTime ParseCompactDateText(std::string_view text);
  static bool TryParseCompactDateText(std::string_view text, DateTime& result);

  // The invariant culture's general form "MM/dd/yyyy HH:mm:ss" of the value as it stands.
  std::string ToInvariantGeneralText() const;

  friend bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
  friend std::strong_ordering operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }
  friend DateTime operator+(DateTime value, TimeSpan span) { return value.Add(span); }
  friend DateTime operator-(DateTime value, TimeSpan span) { return value.Subtract(span); }
  friend TimeSpan operator-(DateTime a, DateTime b) { return a.Subtract(b); }
  DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
  DateTime& operator-=(TimeSpan span) { return *this = Subtract(span); }

 private:
  DateTime WithTicks(std::int64_t ticks) const;  // same kind and summer-time mark

  std::int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
  // Local only: the wall time occurs twice and this is its summer-time (first) occurrence.
  bool ambiguousDst_ = false;
};

std::ostream& operator<<(std::ostream& out, DateTime value);  // round-trip text

}  // namespace engine
