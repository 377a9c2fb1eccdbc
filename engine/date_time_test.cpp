/*
 * Pins the calendar arithmetic, range limits, Unix time, text forms and zone conversion of
 * DateTime. The calendar is checked against chosen dates and again by walking through each day of
 * the range. Bad text goes through tables that try both the Try form and the throwing form. Tests
 * outside the zone fixture expect results that hold in whatever zone the machine uses;
 * DateTimeZoneTest sets TZ to a fixed rule so that exact offsets can be expected, and restores it
 * afterwards.
 */
#include "engine/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

constexpr DateTimeKind kUtc = DateTimeKind::Utc;
constexpr DateTimeKind kLocal = DateTimeKind::Local;

TEST(DateTimeTest, CivilDatesFromYearOneToMaxValue) {
  struct Case {
    int year, month, day;
    std::int64_t days;  // since 0001-01-01
    DayOfWeek dayOfWeek;
    int dayOfYear;
  };
  // The rows take in both ends of the range and dates around leap days. 1900 is not a leap year,
  // so its 1 March is day 60, the same number as 29 February in the leap year 2000.
  const Case cases[] = {
      {1, 1, 1, 0, DayOfWeek::Monday, 1},
      {1, 12, 31, 364, DayOfWeek::Monday, 365},
      {4, 2, 29, 1154, DayOfWeek::Sunday, 60},
      {1900, 3, 1, 693654, DayOfWeek::Thursday, 60},
      {1970, 1, 1, 719162, DayOfWeek::Thursday, 1},
      {2000, 2, 29, 730178, DayOfWeek::Tuesday, 60},
      {2024, 12, 31, 739250, DayOfWeek::Tuesday, 366},
      {9999, 12, 31, 3652058, DayOfWeek::Friday, 365},
  };
  for (const auto& c : cases) {
    const DateTime date(c.year, c.month, c.day);
    EXPECT_EQ(date.Ticks(), c.days * TimeSpan::TicksPerDay) << c.year << "-" << c.month;
    // The way back starts from the tabulated day count and not from date, so an error in one
    // direction cannot cancel an error in the other.
    const DateTime back(c.days * TimeSpan::TicksPerDay);
    EXPECT_EQ(back.Year(), c.year);
    EXPECT_EQ(back.Month(), c.month);
    EXPECT_EQ(back.Day(), c.day);
    EXPECT_EQ(back.DayOfWeek(), c.dayOfWeek) << c.year << "-" << c.month;
    EXPECT_EQ(back.DayOfYear(), c.dayOfYear) << c.year << "-" << c.month;
  }
}

TEST(DateTimeTest, EveryDayFollowsTheCalendar) {
  // Walks the whole range, counting the calendar by hand, so both conversions agree with the
  // leap-year rule on every day and not only on chosen ones.
  int year = 1, month = 1, day = 1;
  for (std::int64_t days = 0; days <= 3652058; ++days) {
    // Late in the day on purpose: a conversion that rounded to the nearest day would show the next
    // date.
    const DateTime value(days * TimeSpan::TicksPerDay + TimeSpan::TicksPerHour * 23);
    // A plain comparison with FAIL leaves the test at the first wrong day. A separate expectation
    // for each day could report the same error millions of times.
    if (value.Year() != year || value.Month() != month || value.Day() != day) {
      FAIL() << "day " << days << " reads " << value << ", expected " << year << "-" << month << "-"
             << day;
    }
    if (++day > DateTime::DaysInMonth(year, month)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
  // Day 3652058 is 9999-12-31, so the step after it carries the hand count into year 10000. This
  // shows that the walk covered the whole calendar.
  EXPECT_EQ(year, 10000);
}

TEST(DateTimeTest, LeapYearsAndInvalidParts) {
  EXPECT_FALSE(DateTime::IsLeapYear(1));
  EXPECT_TRUE(DateTime::IsLeapYear(4));
  EXPECT_FALSE(DateTime::IsLeapYear(1900));
  EXPECT_TRUE(DateTime::IsLeapYear(2000));
  EXPECT_TRUE(DateTime::IsLeapYear(2024));
  EXPECT_FALSE(DateTime::IsLeapYear(2023));
  EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);

  struct Case {
    int year, month, day, hour, minute, second, millisecond;
  };
  // Each row spoils a single field and keeps the others valid, so a missing check cannot hide
  // behind another one.
  const Case bad[] = {
      {0, 12, 31, 0, 0, 0, 0},   {10000, 1, 1, 0, 0, 0, 0}, {2023, 2, 29, 0, 0, 0, 0},
      {1900, 2, 29, 0, 0, 0, 0}, {2024, 4, 31, 0, 0, 0, 0}, {2024, 13, 1, 0, 0, 0, 0},
      {2024, 0, 1, 0, 0, 0, 0},  {2024, 1, 0, 0, 0, 0, 0},  {2024, 1, 1, 24, 0, 0, 0},
      {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1000},
      {2024, 1, 1, -1, 0, 0, 0},
  };
  for (const auto& c : bad) {
    EXPECT_THROW(DateTime(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond),
                 std::out_of_range)
        << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":"
        << c.second << "." << c.millisecond;
  }
  // One tick beyond either end of the range.
  EXPECT_THROW(DateTime(-1), std::out_of_range);
  EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
}

TEST(DateTimeTest, RangeEndsAreRepresentableAndGuarded) {
  const DateTime max = DateTime::MaxValue();
  EXPECT_EQ(max.ToRoundTripText(), "9999-12-31T23:59:59.9999999");
  EXPECT_EQ(max.Millisecond(), 999);
  EXPECT_EQ(DateTime::MinValue().ToRoundTripText(), "0001-01-01T00:00:00.0000000");
  EXPECT_EQ(DateTime::MinValue().Kind(), DateTimeKind::Unspecified);
  EXPECT_THROW(max.AddTicks(1), std::out_of_range);
  EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), std::out_of_range);
  EXPECT_THROW(max.AddYears(1), std::out_of_range);
  EXPECT_THROW(DateTime::MinValue().AddMonths(-1), std::out_of_range);
  // A billion years times twelve does not fit an int, so AddYears has to refuse the number before
  // it multiplies.
  EXPECT_THROW(DateTime::MinValue().AddYears(1'000'000'000), std::out_of_range);
  EXPECT_THROW(max.Add(TimeSpan::MaxValue()), std::out_of_range);
  EXPECT_EQ(max - DateTime::MinValue(), TimeSpan(DateTime::MaxTicks));
}

TEST(DateTimeTest, ArithmeticKeepsKindAndComparisonIgnoresIt) {
  const DateTime start(2023, 12, 31, 23, 59, 30, 250, kUtc);
  // 30.25 seconds plus 45.5 is 75.75, so the carry runs through the minute, hour, day, month and
  // year.
  const DateTime later = start.AddSeconds(45.5);
  EXPECT_EQ(later, DateTime(2024, 1, 1, 0, 0, 15, 750, kUtc));
  EXPECT_EQ(later.Kind(), kUtc);
  EXPECT_EQ(later - start, TimeSpan::FromSeconds(45.5));
  // The expected value has no kind. It still compares equal, because equality looks at ticks
  // alone, which is why the kind has expectations of its own.
  EXPECT_EQ(start.AddDays(-0.5), DateTime(2023, 12, 31, 11, 59, 30, 250));
  EXPECT_EQ(start + TimeSpan::FromHours(1), start.AddHours(1));
  EXPECT_EQ(start.Date(), DateTime(2023, 12, 31, kUtc));
  EXPECT_EQ(start.Date().Kind(), kUtc);
  // 23:59:30.250 is 86370.25 seconds after midnight.
  EXPECT_EQ(start.TimeOfDay(), TimeSpan::FromMilliseconds(86'370'250));

  // Same ticks, different kinds: equal, as the original runtime compares them.
  EXPECT_EQ(DateTime(2024, 1, 1, kUtc), DateTime(2024, 1, 1, kLocal));
  EXPECT_LT(DateTime(2024, 1, 1, kLocal), DateTime(2024, 1, 1, 0, 0, 1, kUtc));

  struct MonthCase {
    DateTime from;
    int months;
    DateTime to;
  };
  // The rows clamp to 29 and 28 February, step backwards, and cross the year end in both
  // directions. The first also shows that the time of day is kept.
  const MonthCase months[] = {
      {DateTime(2024, 1, 31, 8, 0, 0), 1, DateTime(2024, 2, 29, 8, 0, 0)},
      {DateTime(2023, 1, 31), 1, DateTime(2023, 2, 28)},
      {DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)},
      {DateTime(2024, 11, 15), 3, DateTime(2025, 2, 15)},
      {DateTime(2024, 2, 15), -14, DateTime(2022, 12, 15)},
  };
  for (const auto& c : months) EXPECT_EQ(c.from.AddMonths(c.months), c.to) << c.from;
  // 29 February does not exist in 2025, so adding a year clamps the day just as adding months
  // does.
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
}

TEST(DateTimeTest, UnixTime) {
  EXPECT_EQ(DateTime::FromUnixTimeSeconds(0), DateTime::UnixEpoch());
  EXPECT_EQ(DateTime::UnixEpoch(), DateTime(1970, 1, 1, kUtc));
  EXPECT_EQ(DateTime::FromUnixTimeSeconds(1'700'000'000), DateTime(2023, 11, 14, 22, 13, 20, kUtc));
  EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(-1).Kind(), kUtc);
  EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(-1), DateTime(1969, 12, 31, 23, 59, 59, 999));
  // Floored, not truncated toward zero, before 1970.
  EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500, kUtc).ToUnixTimeSeconds(), -1);
  // The value is -499.9999 milliseconds from 1970. Rounding down gives -500, where truncation
  // would give -499.
  EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500, kUtc).AddTicks(1).ToUnixTimeMilliseconds(),
            -500);
  EXPECT_EQ(DateTime(2023, 11, 14, 22, 13, 20, 7, kUtc).ToUnixTimeMilliseconds(),
            1'700'000'000'007);
  // These two are the first and the last whole second of the range; the next pair lies one second
  // beyond them and must throw.
  EXPECT_EQ(DateTime::FromUnixTimeSeconds(-62'135'596'800), DateTime::MinValue());
  EXPECT_EQ(DateTime::FromUnixTimeSeconds(253'402'300'799), DateTime(9999, 12, 31, 23, 59, 59));
  EXPECT_THROW(DateTime::FromUnixTimeSeconds(-62'135'596'801), std::out_of_range);
  EXPECT_THROW(DateTime::FromUnixTimeSeconds(253'402'300'800), std::out_of_range);
  // Turning this count into ticks would overflow 64 bits, so the limit has to be tested before the
  // multiplication.
  EXPECT_THROW(DateTime::FromUnixTimeMilliseconds(INT64_MAX), std::out_of_range);
}

TEST(DateTimeTest, DatabaseTextIsUtcWithoutFraction) {
  const DateTime written(2024, 3, 5, 13, 5, 7, 900, kUtc);
  // The 900 milliseconds are dropped, not rounded, so the second stays 07.
  EXPECT_EQ(written.ToDatabaseText(), "2024-03-05 13:05:07");
  const DateTime read = DateTime::ParseDatabaseText(written.ToDatabaseText());
  EXPECT_EQ(read, DateTime(2024, 3, 5, 13, 5, 7));
  EXPECT_EQ(read.Kind(), kUtc);

  // A local value is stored as the UTC instant, whatever the system zone.
  EXPECT_EQ(written.ToLocalTime().ToDatabaseText(), "2024-03-05 13:05:07");
  // An unspecified value is written as it stands, even on a machine whose zone is not UTC.
  EXPECT_EQ(DateTime(2024, 3, 5, 13, 5, 7).ToDatabaseText(), "2024-03-05 13:05:07");
  EXPECT_EQ(DateTime::MinValue().ToDatabaseText(), "0001-01-01 00:00:00");
  EXPECT_EQ(DateTime::MaxValue().ToDatabaseText(), "9999-12-31 23:59:59");
  EXPECT_EQ(DateTime::ParseDatabaseText("0001-01-01 00:00:00"), DateTime::MinValue());
  EXPECT_EQ(DateTime::ParseDatabaseText("2000-02-29 23:59:59"), DateTime(2000, 2, 29, 23, 59, 59));
}

TEST(DateTimeTest, BadDatabaseTextIsRefused) {
  // The entries cover missing parts, a wrong separator, text before or after the value, short
  // fields, impossible dates and times, and a sign where a digit belongs.
  const char* bad[] = {
      "",
      "2024-03-05",
      "2024-03-05T13:05:07",
      "2024-03-05 13:05:07Z",
      "2024-03-05 13:05:07.5",
      " 2024-03-05 13:05:07",
      "2024-3-05 13:05:07",
      "2024-03-05 13:5:07",
      "2024-13-05 13:05:07",
      "2023-02-29 13:05:07",
      "0000-01-01 00:00:00",
      "2024-03-05 24:00:00",
      "2024-03-05 13:60:00",
      "2024-03-05 13:05:60",
      "2024-03-05 +3:05:07",
      "2024/03/05 13:05:07",
  };
  for (const char* text : bad) {
    DateTime result(2000, 1, 1);
    EXPECT_FALSE(DateTime::TryParseDatabaseText(text, result)) << text;
    EXPECT_EQ(result, DateTime(2000, 1, 1)) << "a failed parse leaves the result alone";
    EXPECT_THROW(DateTime::ParseDatabaseText(text), std::invalid_argument) << text;
  }
  try {
    DateTime::ParseDatabaseText("yesterday");
    // Reached when nothing was thrown. The message must both quote the text and name the expected
    // form.
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("\"yesterday\""), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("yyyy-MM-dd HH:mm:ss"), std::string::npos) << e.what();
  }
}

TEST(DateTimeTest, RoundTripTextCarriesTheKind) {
  const DateTime base(2024, 3, 5, 6, 7, 8);
  struct Case {
    DateTime value;
    const char* full;
    const char* trimmed;
  };
  // 1234567 ticks need all seven digits and half a second trims to one. A zero fraction loses its
  // point, while 10 ticks keep their leading zeros: .0000010 becomes .000001.
  const Case cases[] = {
      {DateTime::SpecifyKind(base.AddTicks(1'234'567), kUtc), "2024-03-05T06:07:08.1234567Z",
       "2024-03-05T06:07:08.1234567Z"},
      {DateTime::SpecifyKind(base.AddMilliseconds(500), kUtc), "2024-03-05T06:07:08.5000000Z",
       "2024-03-05T06:07:08.5Z"},
      {DateTime::SpecifyKind(base, kUtc), "2024-03-05T06:07:08.0000000Z", "2024-03-05T06:07:08Z"},
      {base.AddTicks(10), "2024-03-05T06:07:08.0000010", "2024-03-05T06:07:08.000001"},
      {DateTime::MinValue(), "0001-01-01T00:00:00.0000000", "0001-01-01T00:00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.ToRoundTripText(), c.full);
    EXPECT_EQ(c.value.ToRoundTripTextTrimmed(), c.trimmed);
    for (const char* text : {c.full, c.trimmed}) {
      const DateTime parsed = DateTime::ParseRoundTripText(text);
      EXPECT_EQ(parsed, c.value) << text;
      // Equality ignores the kind, so a lost zone letter would pass the line above and is caught
      // here.
      EXPECT_EQ(parsed.Kind(), c.value.Kind()) << text;
    }
  }

  // Local values carry the system zone's offset; whatever it is, they read back the same.
  const DateTime local = DateTime(2024, 6, 1, 12, 0, 0, 125, kUtc).AddTicks(7).ToLocalTime();
  for (const std::string& text : {local.ToRoundTripText(), local.ToRoundTripTextTrimmed()}) {
    const DateTime parsed = DateTime::ParseRoundTripText(text);
    EXPECT_EQ(parsed, local) << text;
    EXPECT_EQ(parsed.Kind(), kLocal) << text;
    const std::string zone = text.substr(text.size() - 6);  // "+hh:mm" or "-hh:mm"
    EXPECT_TRUE((zone[0] == '+' || zone[0] == '-') && zone[3] == ':') << text;
  }
}

TEST(DateTimeTest, RoundTripParseTakesZeroToSevenFractionDigitsAndOffsets) {
  const DateTime base(2024, 3, 5, 6, 7, 8, kUtc);
  struct Case {
    const char* text;
    std::int64_t ticksAfterBase;
  };
  // Fraction digits count from the point: .1 is a tenth of a second, 1000000 ticks, while .0000001
  // is one tick.
  const Case cases[] = {
      {"2024-03-05T06:07:08Z", 0},
      {"2024-03-05T06:07:08.1Z", 1'000'000},
      {"2024-03-05T06:07:08.12Z", 1'200'000},
      {"2024-03-05T06:07:08.123Z", 1'230'000},
      {"2024-03-05T06:07:08.1234Z", 1'234'000},
      {"2024-03-05T06:07:08.12345Z", 1'234'500},
      {"2024-03-05T06:07:08.123456Z", 1'234'560},
      {"2024-03-05T06:07:08.1234567Z", 1'234'567},
      {"2024-03-05T06:07:08.0000001Z", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateTime::ParseRoundTripText(c.text).Ticks() - base.Ticks(), c.ticksAfterBase)
        << c.text;
  }

  // An offset names an instant; the result is that instant in local time.
  const DateTime fromOffset = DateTime::ParseRoundTripText("2024-03-05T08:07:08.5+02:00");
  EXPECT_EQ(fromOffset.Kind(), kLocal);
  // 08:07:08.5 at two hours ahead is 06:07:08.5 UTC.
  EXPECT_EQ(fromOffset.ToUniversalTime(), base.AddMilliseconds(500));
  // 00:37:08 at -05:30 is 06:07:08 UTC, so the sign has to apply to the minutes as well as the
  // hours.
  EXPECT_EQ(DateTime::ParseRoundTripText("2024-03-05T00:37:08-05:30").ToUniversalTime(), base);
  EXPECT_EQ(DateTime::ParseRoundTripText("2024-03-05T06:07:08+00:00").ToUniversalTime(), base);
}

TEST(DateTimeTest, BadRoundTripTextIsRefused) {
  // Among these are a lowercase t, a point without digits, an eighth digit, text after the zone,
  // malformed offsets and one beyond 14 hours. The last two have valid wall times but name
  // instants outside the range.
  const char* bad[] = {
      "",
      "2024-03-05",
      "2024-03-05 06:07:08Z",
      "2024-03-05t06:07:08Z",
      "2024-03-05T06:07:08.Z",
      "2024-03-05T06:07:08.12345678Z",
      "2024-03-05T06:07:08Z ",
      "2024-03-05T06:07:08ZZ",
      "2024-03-05T06:07:08+2:00",
      "2024-03-05T06:07:08+0200",
      "2024-03-05T06:07:08+15:00",
      "2024-03-05T06:07:08+02:60",
      "2024-03-05T06:07:08+02:00Z",
      "2024-02-30T06:07:08Z",
      "2024-03-05T24:00:00Z",
      "0001-01-01T00:00:00+01:00",  // before MinValue as an instant
      "9999-12-31T23:59:59-01:00",  // after MaxValue as an instant
  };
  for (const char* text : bad) {
    DateTime result;
    EXPECT_FALSE(DateTime::TryParseRoundTripText(text, result)) << text;
    EXPECT_THROW(DateTime::ParseRoundTripText(text), std::invalid_argument) << text;
  }
}

TEST(DateTimeTest, CompactDateAndInvariantText) {
  // The time of day is ignored, so one second before midnight still gives the same date.
  EXPECT_EQ(DateTime(2024, 3, 5, 23, 59, 59).ToCompactDateText(), "20240305");
  EXPECT_EQ(DateTime::MinValue().ToCompactDateText(), "00010101");
  const DateTime parsed = DateTime::ParseCompactDateText("20240229");
  EXPECT_EQ(parsed, DateTime(2024, 2, 29));
  EXPECT_EQ(parsed.Kind(), DateTimeKind::Unspecified);
  EXPECT_EQ(DateTime::ParseCompactDateText("99991231"), DateTime(9999, 12, 31));
  // 00000101 has the right shape but names year 0, and 2024O305 holds a letter O in place of the
  // zero.
  for (const char* text : {"", "2024035", "202403051", "20230229", "2024-03-05", "00000101",
                           "20241301", " 20240305", "2024O305"}) {
    DateTime result;
    EXPECT_FALSE(DateTime::TryParseCompactDateText(text, result)) << text;
    EXPECT_THROW(DateTime::ParseCompactDateText(text), std::invalid_argument) << text;
  }

  // The month comes first, so this is 5 March, and the 900 milliseconds are dropped.
  EXPECT_EQ(DateTime(2024, 3, 5, 6, 7, 8, 900).ToInvariantGeneralText(), "03/05/2024 06:07:08");
  EXPECT_EQ(DateTime(1, 1, 1).ToInvariantGeneralText(), "01/01/0001 00:00:00");
}

TEST(DateTimeTest, LocalAndUtcRoundTripInTheSystemZone) {
  // January and July lie on different sides of the change in zones with summer time. In 1850 a
  // zone may have an offset with odd seconds; both directions cut it to whole minutes, so the way
  // back is still exact.
  for (const DateTime utc :
       {DateTime(2024, 1, 15, 12, 0, 0, kUtc), DateTime(2024, 7, 15, 12, 0, 0, kUtc),
        DateTime(1850, 7, 15, 12, 0, 0, kUtc)}) {
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), kLocal);
    EXPECT_EQ(local.ToUniversalTime(), utc) << utc;
    EXPECT_EQ(local.ToUniversalTime().Kind(), kUtc);
    EXPECT_EQ(local.ToLocalTime(), local);
    EXPECT_EQ(utc.ToUniversalTime(), utc);
  }
  // Unspecified counts as local going to UTC and as UTC going to local.
  const DateTime unspecified(2024, 7, 15, 12, 0, 0);
  // Compared with the same wall time marked as local, which holds in any system zone.
  EXPECT_EQ(unspecified.ToUniversalTime(),
            DateTime::SpecifyKind(unspecified, kLocal).ToUniversalTime());
  EXPECT_EQ(unspecified.ToLocalTime(), DateTime::SpecifyKind(unspecified, kUtc).ToLocalTime());
}

// A fixed zone with summer time (Central European rules as a POSIX TZ string, so no zone
// database is needed) to check offsets, the skipped hour and the repeated hour.
class DateTimeZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string, because the setenv below may invalidate the text that getenv points
    // to.
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    // POSIX counts offsets west of Greenwich, so -1 means one hour ahead of UTC. Summer time
    // starts on the last Sunday of March at 02:00, the default hour, and ends on the last Sunday
    // of October at 03:00.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    // Makes the C library take up the new TZ; localtime_r is not required to look at the variable
    // itself.
    tzset();
  }
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      // TZ was not set before the test, so it is removed and the system's own zone applies again.
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  // Holds no value when TZ was not set before the test.
  std::optional<std::string> saved_;
};

TEST_F(DateTimeZoneTest, OffsetsFollowTheZone) {
  struct Case {
    DateTime utc;
    const char* localText;
  };
  const Case cases[] = {
      {DateTime(2024, 1, 15, 12, 0, 0, kUtc), "2024-01-15T13:00:00.0000000+01:00"},
      {DateTime(2024, 7, 15, 12, 0, 0, kUtc), "2024-07-15T14:00:00.0000000+02:00"},
      // 2024-10-27 03:00 CEST falls back to 02:00 CET: 02:30 happens twice.
      {DateTime(2024, 10, 27, 0, 30, 0, kUtc), "2024-10-27T02:30:00.0000000+02:00"},
      {DateTime(2024, 10, 27, 1, 30, 0, kUtc), "2024-10-27T02:30:00.0000000+01:00"},
      {DateTime(1, 1, 1, 0, 0, 0, kUtc), "0001-01-01T01:00:00.0000000+01:00"},
  };
  for (const auto& c : cases) {
    const DateTime local = c.utc.ToLocalTime();
    EXPECT_EQ(local.ToRoundTripText(), c.localText);
    // Two rows share the wall time 02:30, so this way back depends on the mark that ToLocalTime
    // left in the value.
    EXPECT_EQ(local.ToUniversalTime(), c.utc) << c.localText;
    // Here the offset in the text tells the two occurrences apart, so the written form loses
    // nothing either.
    EXPECT_EQ(DateTime::ParseRoundTripText(c.localText).ToUniversalTime(), c.utc) << c.localText;
  }

  // A repeated 02:30 not made from UTC is taken as standard time; the skipped 02:30 of
  // 2024-03-31 (02:00 CET jumps to 03:00 CEST) moves forward by the gap.
  EXPECT_EQ(DateTime(2024, 10, 27, 2, 30, 0, kLocal).ToUniversalTime(),
            DateTime(2024, 10, 27, 1, 30, 0));
  // The skipped 02:30 is read with the standard offset of one hour, which gives 01:30 UTC and
  // shows as 03:30 in summer time. The real 03:30 below names the same instant.
  EXPECT_EQ(DateTime(2024, 3, 31, 2, 30, 0, kLocal).ToUniversalTime(),
            DateTime(2024, 3, 31, 1, 30, 0));
  EXPECT_EQ(DateTime(2024, 3, 31, 2, 30, 0, kLocal).ToUniversalTime().ToLocalTime(),
            DateTime(2024, 3, 31, 3, 30, 0));
  EXPECT_EQ(DateTime(2024, 3, 31, 3, 30, 0, kLocal).ToUniversalTime(),
            DateTime(2024, 3, 31, 1, 30, 0));

  // Noon at -05:00 is 17:00 UTC, which is 18:00 in this zone in January.
  EXPECT_EQ(DateTime::ParseRoundTripText("2024-01-15T12:00:00-05:00"),
            DateTime(2024, 1, 15, 18, 0, 0));
  EXPECT_EQ(DateTime(2024, 7, 15, 14, 0, 0, kLocal).ToDatabaseText(), "2024-07-15 12:00:00");

  // Beyond the range the conversions stop at the ends.
  EXPECT_EQ(DateTime::SpecifyKind(DateTime::MinValue(), kLocal).ToUniversalTime(),
            DateTime::MinValue());
  // The zone is an hour ahead in December, so the exact result would lie past MaxValue. The
  // conversion returns the end value and does not throw.
  EXPECT_EQ(DateTime::SpecifyKind(DateTime::MaxValue(), kUtc).ToLocalTime(), DateTime::MaxValue());
}

}  // namespace
}  // namespace engine
