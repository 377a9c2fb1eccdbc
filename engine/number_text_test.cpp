/*
 * Runs tables of inputs through the rounding and number-to-text functions and compares the results
 * exactly. The two ways of rounding are held against each other: RoundHalfEven scales the binary
 * value and sends ties to even, while ToFixed rounds the shown decimal digits away from zero, so
 * 12.345 gives 12.34 in one table and "12.35" in another. The text tables sit on the borders where
 * plain form turns into exponent form. Each loop streams the input or the expected text, so a
 * failure names its row.
 */
#include "engine/number_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/log_capture.h"

namespace engine {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NumberTextTest, RoundHalfEvenGoesToTheEvenNeighbour) {
  struct Case {
    double value;
    double expected;
  };
  // The row for -0.5 passes whether the result is 0 or -0, as the two compare equal.
  const std::vector<Case> cases = {
      {0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},     {-0.5, 0},    {-1.5, -2},
      {-2.5, -2}, {2.49, 2},  {2.51, 3},  {-2.6, -3},   {1e300, 1e300},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
}

TEST(NumberTextTest, RoundHalfEvenToDecimalsWorksOnTheScaledBinaryValue) {
  struct Case {
    double value;
    int decimals;
    double expected;
  };
  // 0.125 x 100 is exactly 12.5, a true tie that goes to the even 12, while 0.375 x 100 = 37.5
  // goes up to 38. Doubles near 1e17 lie 16 apart, so 1e17 + 64 is exact and has to survive the
  // scaling unchanged.
  const std::vector<Case> cases = {
      {0.125, 2, 0.12},  {0.375, 2, 0.38}, {12.345, 2, 12.34}, {1.25, 1, 1.2},
      {1.35, 1, 1.4},    {-2.5, 0, -2},    {123.456, 0, 123},  {2.675, 2, 2.68},
      // 1.005 x 100 is just below 100.5 in binary.
      {1.005, 2, 1},     {1e17 + 64, 2, 1e17 + 64},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RoundHalfEven(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
}

TEST(NumberTextTest, ToFixedRoundsTheShownDigitsAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    std::string expected;
  };
  // 0.05 is digit 5 at scale -1, so one decimal keeps -1 + 1 = 0 digits, yet the dropped 5 still
  // rounds up to 0.1. -0.004 also keeps no digits, but its 4 rounds down to zero, which drops the
  // sign. 999.999 carries through every digit into a new one.
  const std::vector<Case> cases = {
      {12.34, 2, "12.34"},
      {12.345, 2, "12.35"},
      {0.125, 2, "0.13"},
      {1.005, 2, "1.01"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {0.5, 0, "1"},
      {0.05, 1, "0.1"},
      {-0.004, 2, "0.00"},
      {999.999, 2, "1000.00"},
      {0, 2, "0.00"},
      {1.23456789e-10, 3, "0.000"},
      {123456789.123, 2, "123456789.12"},
      {1e20, 2, "100000000000000000000.00"},
      {kNaN, 2, "NaN"},
      {-kInf, 2, "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToFixed(c.value, c.decimals), c.expected) << c.value;
  EXPECT_EQ(ToFixed(12.34, 2, *CultureInfo::ForLanguageCode("pt")), "12,34");
}

TEST(NumberTextTest, DoubleToTextShowsFifteenSignificantDigits) {
  struct Case {
    double value;
    std::string expected;
  };
  // 1e14 has decimal exponent 14, below the 15 digits of precision, and stays plain; 1e15 reaches
  // the limit and switches. Rounding comes first, so the trailing 4 in the binary sum
  // 0.30000000000000004 never shows.
  const std::vector<Case> cases = {
      {0.1 + 0.2, "0.3"},
      {1e20, "1E+20"},
      {1234567.5, "1234567.5"},
      {-1.5, "-1.5"},
      {100, "100"},
      {0.0, "0"},
      {-0.0, "0"},
      {1e14, "100000000000000"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E+15"},
      {1234567890123456.0, "1.23456789012346E+15"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {1.5e-5, "1.5E-05"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
      {kNaN, "NaN"},
      {kInf, "Infinity"},
      {-kInf, "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(DoubleToText(c.value), c.expected) << c.expected;
  EXPECT_EQ(DoubleToText(12.34, *CultureInfo::ForLanguageCode("de")), "12,34");
}

TEST(NumberTextTest, FloatToTextShowsSevenSignificantDigits) {
  struct Case {
    float value;
    std::string expected;
  };
  // 1234567.8f rounds to seven digits with exponent 6 and stays plain, while 16777216 has eight
  // digits, so its last one is rounded away in exponent form.
  const std::vector<Case> cases = {
      {0.1f, "0.1"},
      {1.0f / 3, "0.3333333"},
      {123456.7f, "123456.7"},
      {1234567.8f, "1234568"},
      {12345678.0f, "1.234568E+07"},
      {16777216.0f, "1.677722E+07"},
      {1e-5f, "1E-05"},
      {std::numeric_limits<float>::max(), "3.402823E+38"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToText(c.value), c.expected) << c.expected;
}

TEST(NumberTextTest, OutOfRangeDecimalsAreLoggedAndClamped) {
  LogCapture log;
  // -1 is clamped to 0 decimals, where 1.5 rounds away from zero to 2. The next call's 16 becomes
  // 15, which leaves 0.5 intact. Each call logs one error, hence the count of two.
  EXPECT_EQ(ToFixed(1.5, -1), "2");
  EXPECT_EQ(RoundHalfEven(0.5, 16), 0.5);
  EXPECT_EQ(log.Count(LogType::Error), 2u);
}

}  // namespace
}  // namespace engine
