/*
 * Converts between tick counts and calendar fields, moves values between UTC and the system time
 * zone, and writes and reads the fixed text forms. A value is stored as ticks; calendar fields are
 * worked out on request through a day count relative to 1970. Constructors from fields and the
 * parsers share the same range checks, so both refuse the same dates and times. Zone conversion
 * asks the C library for the offset at an instant, and has to search for it when just the wall
 * time is known. The parsers read from the front and assign their result after the checks pass.
 */
#include "engine/date_time.h"

#include <algorithm>
#include <ctime>
#include <ostream>
#include <stdexcept>

#include "engine/number_text.h"
#include "engine/utc_clock.h"

namespace engine {
namespace {

constexpr std::int64_t kTicksPerDay = TimeSpan::TicksPerDay;
constexpr std::int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kDaysTo1970 = DateTime::UnixEpochTicks / kTicksPerDay;

struct CivilDate {
  int year;
  int month;
  int day;
};

// C++ division truncates toward zero, while this rounds down, which times before 1970 need. The
// quotient drops by one when there is a remainder and the signs differ: -5 / 10 is 0 and becomes
// -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, which puts the leap day at the end of the year. January and
  // February therefore belong to the year before.
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0, 31, 61, 92
  // and so on.
  const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // Era 0 starts on 0000-03-01, and 719468 days lie between it and 1970-01-01, so the latter comes
  // out as 0. An era is 400 years, or 146097 days.
  return era * 146097 + dayOfEra - 719468;
}

// Inverse of DaysFromCivil: splits the day count into an era, a year of that era and a day of a
// year that starts in March.
CivilDate CivilFromDays(std::int64_t daysSince1970) {
  const std::int64_t z = daysSince1970 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;
  // Leap days are taken out before dividing by 365, or the later days of an era would slip into
  // the next year. For 1970-01-01 dayOfEra is 135080, and (135080 - 92 + 3 - 0) / 365 gives 369.
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // mp counts months from March. Day 306 gives (1530 + 2) / 153 = 10, which is January, and the
  // civil year is then one higher than the March-based one.
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

// The ticks of a DateTime are not negative, so plain division already rounds down to the day.
CivilDate CivilFromTicks(std::int64_t ticks) {
  return CivilFromDays(ticks / kTicksPerDay - kDaysTo1970);
}

bool IsLeap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int MonthLength(int year, int month) {
  static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kLengths[month - 1];
}

bool TryDateTicks(int year, int month, int day, std::int64_t& ticks) {
  // The order matters: MonthLength uses the month as a table index, so the month is tested before
  // it is called.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > MonthLength(year, month)) {
    return false;
  }
  ticks = (DaysFromCivil(year, month, day) + kDaysTo1970) * kTicksPerDay;
  return true;
}

bool TryTimeTicks(int hour, int minute, int second, int millisecond, std::int64_t& ticks) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999) {
    return false;
  }
  // The seconds reach at most 86399, which fits an int, and multiplying by the 64-bit
  // kTicksPerSecond makes the rest 64-bit.
  ticks = ((hour * 60 + minute) * 60 + second) * kTicksPerSecond +
          static_cast<std::int64_t>(millisecond) * TimeSpan::TicksPerMillisecond;
  return true;
}

// Lets the constructor fill ticks_ in its initializer list. Date and time are checked apart, and
// two valid parts cannot add up to more than MaxTicks.
std::int64_t TicksOrThrow(int year, int month, int day, int hour, int minute, int second,
                          int millisecond) {
  std::int64_t date = 0;
  std::int64_t time = 0;
  if (!TryDateTicks(year, month, day, date)) {
    throw std::out_of_range(
        "DateTime: year, month and day do not form a date between 0001-01-01 "
        "and 9999-12-31");
  }
  if (!TryTimeTicks(hour, minute, second, millisecond, time)) {
    throw std::out_of_range("DateTime: hour, minute, second or millisecond is out of range");
  }
  return date + time;
}

bool InRange(std::int64_t ticks) {
  return ticks >= DateTime::MinTicks && ticks <= DateTime::MaxTicks;
}

// For zone conversion, where a shift past either end stops at that end instead of throwing.
std::int64_t Clamp(std::int64_t ticks) {
  return std::clamp(ticks, DateTime::MinTicks, DateTime::MaxTicks);
}

// The system time zone's offset at a UTC instant, kept to whole minutes: the round-trip text
// shows minutes only, and local mean times before standard zones carry odd seconds.
std::int64_t LocalOffsetAtUtc(std::int64_t utcTicks) {
  const std::time_t seconds =
      static_cast<std::time_t>(FloorDiv(utcTicks - DateTime::UnixEpochTicks, kTicksPerSecond));
  std::tm local{};
  // When the C library cannot give a local time, the instant is treated as having offset 0.
  if (localtime_r(&seconds, &local) == nullptr) return 0;
  // Integer division drops the seconds toward zero: an offset of 3208 seconds becomes 53 minutes.
  return static_cast<std::int64_t>(local.tm_gmtoff / 60) * TimeSpan::TicksPerMinute;
}

// The offsets that could turn a local wall time into UTC. Probing a day either side finds the
// offsets before and after any change near that time; an offset fits when the instant it gives
// has that offset. Both fit when the wall time occurs twice, none when it falls in a gap.
struct LocalOffsets {
  std::int64_t before;
  std::int64_t after;
  bool beforeFits;
  bool afterFits;

  // Away from a zone change both probes return the same offset and both fit. Comparing them keeps
  // that ordinary case from counting as a repeat.
  bool Ambiguous() const { return beforeFits && afterFits && before != after; }
};

// Treats the wall time as if it were UTC, which is wrong by the zone offset but close enough for a
// probe a day away. If clocks go from +02:00 back to +01:00 at 03:00, then 02:30 gives before
// +02:00 and after +01:00, and both fit.
LocalOffsets FindLocalOffsets(std::int64_t localTicks) {
  LocalOffsets o{};
  o.before = LocalOffsetAtUtc(localTicks - kTicksPerDay);
  o.after = LocalOffsetAtUtc(localTicks + kTicksPerDay);
  o.beforeFits = LocalOffsetAtUtc(localTicks - o.before) == o.before;
  o.afterFits = LocalOffsetAtUtc(localTicks - o.after) == o.after;
  return o;
}

// The offset to subtract from a local wall time to reach UTC. In a repeat and in a gap the
// smaller offset is standard time, and standard time wins unless the value is marked as the
// summer-time occurrence.
std::int64_t LocalOffsetAtLocal(std::int64_t localTicks, bool ambiguousDst) {
  const LocalOffsets o = FindLocalOffsets(localTicks);
  if (o.beforeFits != o.afterFits) return o.beforeFits ? o.before : o.after;
  if (ambiguousDst && o.Ambiguous()) return std::max(o.before, o.after);
  // Also the ordinary case, where both offsets are equal. In a gap from +01:00 to +02:00, 02:30
  // less one hour is 01:30 UTC, which reads back as 03:30.
  return std::min(o.before, o.after);
}

void AppendDate(std::string& out, const CivilDate& date) {
  AppendZeroPadded(out, date.year, 4);
  out += '-';
  AppendZeroPadded(out, date.month, 2);
  out += '-';
  AppendZeroPadded(out, date.day, 2);
}

void AppendTime(std::string& out, const DateTime& value) {
  AppendZeroPadded(out, value.Hour(), 2);
  out += ':';
  AppendZeroPadded(out, value.Minute(), 2);
  out += ':';
  AppendZeroPadded(out, value.Second(), 2);
}

std::string RoundTripText(const DateTime& value, std::int64_t localOffset, bool trimFraction) {
  std::string out;
  // The longest form has 33 characters: 19 for date and time, 8 for the fraction and 6 for the
  // offset.
  out.reserve(33);
  AppendDate(out, CivilFromTicks(value.Ticks()));
  out += 'T';
  AppendTime(out, value);
  int fraction = static_cast<int>(value.Ticks() % kTicksPerSecond);
  int digits = 7;
  if (trimFraction) {
    // Half a second is 5000000 ticks; six zeros go, which leaves 5 with digits at 1. A zero
    // fraction would divide forever, so the count ends the loop at 0.
    while (digits > 0 && fraction % 10 == 0) {
      fraction /= 10;
      --digits;
    }
  }
  if (digits > 0) {
    out += '.';
    AppendZeroPadded(out, fraction, digits);
  }
  switch (value.Kind()) {
    case DateTimeKind::Utc:
      out += 'Z';
      break;
    case DateTimeKind::Local: {
      const std::int64_t minutes = localOffset / TimeSpan::TicksPerMinute;
      // The sign is written on its own and the parts come from the magnitude, so -330 minutes
      // becomes -05:30.
      const int magnitude = static_cast<int>(minutes < 0 ? -minutes : minutes);
      out += minutes < 0 ? '-' : '+';
      AppendZeroPadded(out, magnitude / 60, 2);
      out += ':';
      AppendZeroPadded(out, magnitude % 60, 2);
      break;
    }
    case DateTimeKind::Unspecified:
      break;
  }
  return out;
}

// Reads fixed-width fields from the front of a text.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Takes exactly count digits, with no sign or space. The text moves forward on success alone;
  // after a failure value may hold part of a number.
  bool Digits(int count, int& value) {
    if (text_.size() < static_cast<std::size_t>(count)) return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
      const char c = text_[static_cast<std::size_t>(i)];
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    text_.remove_prefix(static_cast<std::size_t>(count));
    return true;
  }
  bool Char(char expected) {
    if (text_.empty() || text_.front() != expected) return false;
    text_.remove_prefix(1);
    return true;
  }
  bool Peek(char expected) const { return !text_.empty() && text_.front() == expected; }
  bool AtEnd() const { return text_.empty(); }

 private:
  std::string_view text_;
};

// "yyyy-MM-dd" + separator + "HH:mm:ss", validated.
bool ReadDateAndTime(Reader& reader, char separator, std::int64_t& ticks) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  std::int64_t date = 0;
  std::int64_t time = 0;
  // The chain stops at the first mismatch, so the fields are consumed strictly from left to right
  // and a field of the wrong width fails at the next separator.
  if (!(reader.Digits(4, year) && reader.Char('-') && reader.Digits(2, month) && reader.Char('-') &&
        reader.Digits(2, day) && reader.Char(separator) && reader.Digits(2, hour) &&
        reader.Char(':') && reader.Digits(2, minute) && reader.Char(':') &&
        reader.Digits(2, second))) {
    return false;
  }
  if (!TryDateTicks(year, month, day, date) || !TryTimeTicks(hour, minute, second, 0, time)) {
    return false;
  }
  ticks = date + time;
  return true;
}

// Quotes at most 64 characters of the text, so a very long input does not produce a very long
// message.
[[noreturn]] void ThrowBadText(std::string_view text, std::string_view form) {
  constexpr std::size_t kShown = 64;
  std::string message = "DateTime: \"";
  message += text.substr(0, kShown);
  if (text.size() > kShown) message += "...";
  message += "\" is not a date-time of the form ";
  message += form;
  throw std::invalid_argument(message);
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
  if (!InRange(ticks)) {
    throw std::out_of_range("DateTime: ticks are outside 0001-01-01 to 9999-12-31");
  }
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : ticks_(TicksOrThrow(year, month, day, hour, minute, second, millisecond)), kind_(kind) {}

DateTime DateTime::UtcNow() { return UtcClock::Now(); }
DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }
DateTime DateTime::Today() { return Now().Date(); }

bool DateTime::IsLeapYear(int year) {
  if (year < 1 || year > 9999) throw std::out_of_range("DateTime: year must be 1 to 9999");
  return IsLeap(year);
}

int DateTime::DaysInMonth(int year, int month) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) {
    throw std::out_of_range("DateTime: year must be 1 to 9999 and month 1 to 12");
  }
  return MonthLength(year, month);
}

int DateTime::Year() const { return CivilFromTicks(ticks_).year; }
int DateTime::Month() const { return CivilFromTicks(ticks_).month; }
int DateTime::Day() const { return CivilFromTicks(ticks_).day; }

// Counts from 1, so 1 January gives 1 and 1 March of a common year gives 31 + 28 + 1 = 60.
int DateTime::DayOfYear() const {
  const CivilDate date = CivilFromTicks(ticks_);
  const std::int64_t yearStart = DaysFromCivil(date.year, 1, 1) + kDaysTo1970;
  return static_cast<int>(ticks_ / kTicksPerDay - yearStart) + 1;
}

// Day 0 plus 1 gives 1, Monday in the enumeration, and day 6 wraps round to 0, Sunday.
engine::DayOfWeek DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<engine::DayOfWeek>((ticks_ / kTicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const { return WithTicks(ticks_ - ticks_ % kTicksPerDay); }

DateTime DateTime::AddTicks(std::int64_t ticks) const {
  std::int64_t sum = 0;
  // The caller may pass any 64-bit count, and signed overflow is undefined in C++, so the sum is
  // checked for overflow before its range is tested.
  if (__builtin_add_overflow(ticks_, ticks, &sum) || !InRange(sum)) {
    throw std::out_of_range("DateTime: the result is outside 0001-01-01 to 9999-12-31");
  }
  return WithTicks(sum);
}

DateTime DateTime::AddMonths(int months) const {
  const CivilDate date = CivilFromTicks(ticks_);
  // Year and month become one month count, so crossing a year needs no special case. February 2024
  // less 14 months is 24288 + 1 - 14 = 24275, which is year 2022 and index 11, December.
  const std::int64_t monthIndex = std::int64_t{date.year} * 12 + (date.month - 1) + months;
  const std::int64_t year = FloorDiv(monthIndex, 12);
  if (year < 1 || year > 9999) {
    throw std::out_of_range("DateTime: the result is outside 0001-01-01 to 9999-12-31");
  }
  const int newYear = static_cast<int>(year);
  const int newMonth = static_cast<int>(monthIndex - year * 12) + 1;
  const int newDay = std::min(date.day, MonthLength(newYear, newMonth));
  std::int64_t dateTicks = 0;
  // The result can be ignored: the year was tested above, the month is 1 to 12 by construction and
  // the day was cut to the month's length.
  TryDateTicks(newYear, newMonth, newDay, dateTicks);
  return WithTicks(dateTicks + ticks_ % kTicksPerDay);
}

DateTime DateTime::AddYears(int years) const {
  // Tested before the multiplication, so years * 12 fits an int. A larger step would leave the
  // range from any starting date.
  if (years < -10000 || years > 10000) {
    throw std::out_of_range("DateTime: the result is outside 0001-01-01 to 9999-12-31");
  }
  return AddMonths(years * 12);
}

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  return DateTime(Clamp(ticks_ - LocalOffsetAtLocal(ticks_, ambiguousDst_)), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  const std::int64_t offset = LocalOffsetAtUtc(ticks_);
  DateTime local(Clamp(ticks_ + offset), DateTimeKind::Local);
  // A clamped value no longer stands for the instant it came from, so it gets no summer-time mark.
  if (local.ticks_ == ticks_ + offset) {
    const LocalOffsets o = FindLocalOffsets(local.ticks_);
    // The larger offset belongs to the first occurrence. With the +02:00 to +01:00 change, 00:30
    // UTC gives a marked 02:30 and 01:30 UTC an unmarked one.
    local.ambiguousDst_ = o.Ambiguous() && offset == std::max(o.before, o.after);
  }
  return local;
}

// The constructor checks the range but leaves the mark false, so it is copied afterwards. A mark
// carried to a wall time that occurs once has no effect, because LocalOffsetAtLocal tests for a
// repeat.
DateTime DateTime::WithTicks(std::int64_t ticks) const {
  DateTime result(ticks, kind_);
  result.ambiguousDst_ = ambiguousDst_;
  return result;
}

std::int64_t DateTime::ToUnixTimeSeconds() const {
  return FloorDiv(ToUniversalTime().ticks_ - UnixEpochTicks, kTicksPerSecond);
}

std::int64_t DateTime::ToUnixTimeMilliseconds() const {
  return FloorDiv(ToUniversalTime().ticks_ - UnixEpochTicks, TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::FromUnixTimeSeconds(std::int64_t seconds) {
  // The bounds are in seconds, so the input is tested before a multiplication that could overflow.
  // The division cuts kMax to the last whole second of 9999.
  constexpr std::int64_t kMin = (MinTicks - UnixEpochTicks) / kTicksPerSecond;
  constexpr std::int64_t kMax = (MaxTicks - UnixEpochTicks) / kTicksPerSecond;
  if (seconds < kMin || seconds > kMax) {
    throw std::out_of_range("DateTime: Unix time is outside 0001-01-01 to 9999-12-31");
  }
  return DateTime(UnixEpochTicks + seconds * kTicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixTimeMilliseconds(std::int64_t milliseconds) {
  constexpr std::int64_t kPerMs = TimeSpan::TicksPerMillisecond;
  constexpr std::int64_t kMin = (MinTicks - UnixEpochTicks) / kPerMs;
  constexpr std::int64_t kMax = (MaxTicks - UnixEpochTicks) / kPerMs;
  if (milliseconds < kMin || milliseconds > kMax) {
    throw std::out_of_range("DateTime: Unix time is outside 0001-01-01 to 9999-12-31");
  }
  return DateTime(UnixEpochTicks + milliseconds * kPerMs, DateTimeKind::Utc);
}

std::string DateTime::ToDatabaseText() const {
  // ToUniversalTime would shift an unspecified value as if it were local, so it is called for
  // local values alone.
  const DateTime utc = kind_ == DateTimeKind::Local ? ToUniversalTime() : *this;
  std::string out;
  out.reserve(19);
  AppendDate(out, CivilFromTicks(utc.ticks_));
  out += ' ';
  AppendTime(out, utc);
  return out;
}

bool DateTime::TryParseDatabaseText(std::string_view text, DateTime& result) {
  Reader reader(text);
  std::int64_t ticks = 0;
  // The end check refuses anything after the seconds, such as a fraction or a Z.
  if (!ReadDateAndTime(reader, ' ', ticks) || !reader.AtEnd()) return false;
  result = DateTime(ticks, DateTimeKind::Utc);
  return true;
}

DateTime DateTime::ParseDatabaseText(std::string_view text) {
  DateTime result;
  if (!TryParseDatabaseText(text, result)) ThrowBadText(text, "yyyy-MM-dd HH:mm:ss");
  return result;
}

std::string DateTime::ToRoundTripText() const {
  // The mark goes into the lookup, so the two occurrences of a repeated wall time are written with
  // different offsets.
  const bool local = kind_ == DateTimeKind::Local;
  return RoundTripText(*this, local ? LocalOffsetAtLocal(ticks_, ambiguousDst_) : 0, false);
}

std::string DateTime::ToRoundTripTextTrimmed() const {
  const bool local = kind_ == DateTimeKind::Local;
  return RoundTripText(*this, local ? LocalOffsetAtLocal(ticks_, ambiguousDst_) : 0, true);
}

bool DateTime::TryParseRoundTripText(std::string_view text, DateTime& result) {
  Reader reader(text);
  std::int64_t ticks = 0;
  if (!ReadDateAndTime(reader, 'T', ticks)) return false;
  if (reader.Char('.')) {
    int digits = 0;
    std::int64_t fraction = 0;
    int digit = 0;
    // Stops after seven digits. An eighth stays in the text and is refused by the zone checks
    // below.
    while (digits < 7 && reader.Digits(1, digit)) {
      fraction = fraction * 10 + digit;
      ++digits;
    }
    // A point needs at least one digit. Fewer than seven are then filled up with zeros, so .12
    // becomes 1200000 ticks.
    if (digits == 0) return false;
    while (digits++ < 7) fraction *= 10;
    ticks += fraction;
  }
  if (reader.Char('Z')) {
    if (!reader.AtEnd()) return false;
    result = DateTime(ticks, DateTimeKind::Utc);
    return true;
  }
  if (reader.AtEnd()) {
    result = DateTime(ticks, DateTimeKind::Unspecified);
    return true;
  }
  // The sign is noted before Char consumes it.
  const bool negative = reader.Peek('-');
  if (!reader.Char('+') && !reader.Char('-')) return false;
  int hours = 0;
  int minutes = 0;
  if (!(reader.Digits(2, hours) && reader.Char(':') && reader.Digits(2, minutes) &&
        reader.AtEnd())) {
    return false;
  }
  if (minutes > 59 || hours * 60 + minutes > 14 * 60) return false;
  const std::int64_t offset =
      (negative ? -1 : 1) * (hours * 60 + minutes) * TimeSpan::TicksPerMinute;
  // The offset is local minus UTC, so 08:07:08+02:00 is 06:07:08 UTC. Near the ends a valid wall
  // time can name an instant outside the range, which is refused here before the constructor would
  // throw.
  const std::int64_t utcTicks = ticks - offset;
  if (!InRange(utcTicks)) return false;
  result = DateTime(utcTicks, DateTimeKind::Utc).ToLocalTime();
  return true;
}

DateTime DateTime::ParseRoundTripText(std::string_view text) {
  DateTime result;
  if (!TryParseRoundTripText(text, result)) ThrowBadText(text, "yyyy-MM-ddTHH:mm:ss.FFFFFFFK");
  return result;
}

std::string DateTime::ToCompactDateText() const {
  const CivilDate date = CivilFromTicks(ticks_);
  std::string out;
  out.reserve(8);
  AppendZeroPadded(out, date.year, 4);
  AppendZeroPadded(out, date.month, 2);
  AppendZeroPadded(out, date.day, 2);
  return out;
}

bool DateTime::TryParseCompactDateText(std::string_view text, DateTime& result) {
  Reader reader(text);
  int year = 0, month = 0, day = 0;
  std::int64_t ticks = 0;
  // The widths add up to eight digits and the text must end there. The date check runs last, when
  // all three fields have been read.
  if (!(reader.Digits(4, year) && reader.Digits(2, month) && reader.Digits(2, day) &&
        reader.AtEnd() && TryDateTicks(year, month, day, ticks))) {
    return false;
  }
  result = DateTime(ticks, DateTimeKind::Unspecified);
  return true;
}

DateTime DateTime::ParseCompactDateText(std::string_view text) {
  DateTime result;
  if (!TryParseCompactDateText(text, result)) ThrowBadText(text, "yyyyMMdd");
  return result;
}

std::string DateTime::ToInvariantGeneralText() const {
  const CivilDate date = CivilFromTicks(ticks_);
  std::string out;
  out.reserve(19);
  AppendZeroPadded(out, date.month, 2);
  out += '/';
  AppendZeroPadded(out, date.day, 2);
  out += '/';
  AppendZeroPadded(out, date.year, 4);
  out += ' ';
  AppendTime(out, *this);
  return out;
}

std::ostream& operator<<(std::ostream& out, DateTime value) {
  return out << value.ToRoundTripText();
}

}  // namespace engine
