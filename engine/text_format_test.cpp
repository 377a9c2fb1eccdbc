/*
 * Checks composite number and text formatting against tables that pair a format and its arguments
 * with the exact text expected. The tables run through ExpectAll with a chosen culture, most often
 * the invariant one, and single checks go through the Format templates. The tests for malformed
 * and overlong formats also capture the log, because such a format must come back as written and
 * leave an error behind. One test changes the current culture and puts the invariant one back
 * before it ends.
 */
#include "engine/text_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/log_capture.h"

namespace engine {
namespace {

// The format and any text arguments are views, so what they point to must outlive the table. A
// temporary such as std::string("b") qualifies when the table is built inside the call to
// ExpectAll, since it lasts until that call returns.
struct Case {
  std::string_view format;
  std::vector<FormatArg> args;
  // Left empty in the malformed table, where the result is compared with the format itself.
  std::string expected;
};

// Calls FormatList directly, so the argument list can be a vector built at run time instead of a
// template pack.
void ExpectAll(const CultureInfo& culture, const std::vector<Case>& cases) {
  for (const auto& c : cases)
    EXPECT_EQ(FormatList(culture, c.format, c.args), c.expected) << "format " << c.format;
}

// An unknown code records a failure but still returns a usable culture, so the rest of the test
// runs without dereferencing null.
const CultureInfo& Culture(std::string_view code) {
  const CultureInfo* culture = CultureInfo::ForLanguageCode(code);
  EXPECT_NE(culture, nullptr) << code;
  return culture ? *culture : CultureInfo::Invariant();
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Without a specifier a double shows up to 15 significant digits: 0.1 + 0.2 is stored as
// 0.30000000000000004 and shows as 0.3. 16777216 has eight digits, so the float, cut to seven,
// turns to exponent form while the double shows in full. The 64-bit extremes need the signed and
// unsigned kinds kept apart.
TEST(TextFormatTest, PlainArgumentsOfEachType) {
  ExpectAll(CultureInfo::Invariant(), {
      {"{0}", {42}, "42"},
      {"{0}/{1}", {3, 10}, "3/10"},
      {"{1} {0} {1}", {"a", std::string("b")}, "b a b"},
      {"no items", {}, "no items"},
      {"{0}", {1.5}, "1.5"},
      {"{0}", {0.1 + 0.2}, "0.3"},
      {"{0}", {1e20}, "1E+20"},
      {"{0}", {0.1f}, "0.1"},
      {"{0}", {16777216.0f}, "1.677722E+07"},
      {"{0}", {16777216.0}, "16777216"},
      {"{0} {1}", {true, false}, "True False"},
      {"{0}", {'x'}, "x"},
      {"{0}", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
      {"{0}", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
      {"{0}", {static_cast<std::uint8_t>(200)}, "200"},
      {"{0} {1} {2}", {kNaN, kInf, -kInf}, "NaN Infinity -Infinity"},
      {"{0:0.00}|{1:F2}", {"text", true}, "text|True"},
  });
}

// A comma after the last digit place divides by 1000, so 1234567 becomes 1234.567 and shows as
// 1235; '%' multiplies by 100, so 0.256 becomes 25.6 and shows as 26%. Integer digits beyond the
// pattern's places are kept, the minus sign goes before leading literals, and a value that rounds
// to zero loses its sign.
TEST(TextFormatTest, CustomPatterns) {
  ExpectAll(CultureInfo::Invariant(), {
      {"{0:0.##}", {1.5}, "1.5"},
      {"{0:0.##}", {1.0}, "1"},
      {"{0:0.##}", {-1.234}, "-1.23"},
      // Midpoints of the shown digits round away from zero, also where binary is just below.
      {"{0:0.##}", {1.005}, "1.01"},
      {"{0:0.##}", {2.675}, "2.68"},
      {"{0:0.##}", {0.125}, "0.13"},
      {"{0:0.#}", {-0.25}, "-0.3"},
      {"{0:0.##}", {-0.001}, "0"},
      {"{0:0.##}", {1e20}, "100000000000000000000"},
      {"{0:0.##}", {7}, "7"},
      {"{0:0.00}", {0.5}, "0.50"},
      {"{0:0.0#}", {0.5}, "0.5"},
      {"{0:0.0#}", {0.556}, "0.56"},
      {"{0:#.##}", {0.5}, ".5"},
      {"{0:#}", {0}, ""},
      {"{0:00}", {7}, "07"},
      {"{0:00.0}", {123.45}, "123.5"},
      {"{0:#,##0}", {1234567}, "1,234,567"},
      {"{0:#,##0}", {-999}, "-999"},
      {"{0:#,##0.00}", {1234.5}, "1,234.50"},
      {"{0:0,}", {1234567}, "1235"},
      {"{0:0%}", {0.256}, "26%"},
      {"{0:'#'0 \"x\"}", {5}, "#5 x"},
      {"{0:\\#0}", {5}, "#5"},
      {"{0:(###) ###-####}", {5551234567LL}, "(555) 123-4567"},
      {"{0:x0y}", {-5}, "-x5y"},
      // A float is read at 7 digits, a double at 15.
      {"{0:0}", {16777216.0f}, "16777220"},
      {"{0:0.########}", {0.1f}, "0.1"},
      {"{0:0.##}", {kNaN}, "NaN"},
      {"{0:0.##}", {-kInf}, "-Infinity"},
  });
}

// A negative section of its own shows the magnitude without an added minus, so -5 under "(0)"
// gives "(5)". The section follows the rounded value: -0.001 becomes 0 at two decimals and uses
// the zero section, or the first one when there is no third. A quoted ';' is a literal and starts
// no section.
TEST(TextFormatTest, CustomSections) {
  ExpectAll(CultureInfo::Invariant(), {
      {"{0:+0.##;-0.##}", {1.5}, "+1.5"},
      {"{0:+0.##;-0.##}", {-1.5}, "-1.5"},
      {"{0:+0.##;-0.##}", {0.0}, "+0"},
      {"{0:+0.##;-0.##}", {-0.001}, "+0"},
      {"{0:+0.##;-0.##;zero}", {0}, "zero"},
      // Rounding to zero moves to the zero section.
      {"{0:+0.##;-0.##;zero}", {-0.001}, "zero"},
      {"{0:0;(0)}", {-5}, "(5)"},
      // An empty negative section falls back to the first, which adds the sign.
      {"{0:0;;z}", {-5}, "-5"},
      {"{0:0;';'0}", {-5}, ";5"},
  });
}

// D counts digits without the sign, so -5 with D2 is "-05". F and N default to two decimals. G
// turns to exponent form below 0.0001, or when the exponent reaches the precision: 12345 has
// exponent 4, so G3 gives 1.23E+04. The case of the letter carries over to the 'e'.
TEST(TextFormatTest, StandardSpecifiers) {
  ExpectAll(CultureInfo::Invariant(), {
      {"{0:D2}", {5}, "05"},
      {"{0:D2}", {-5}, "-05"},
      {"{0:D2}", {123}, "123"},
      {"{0:d}", {0}, "0"},
      {"{0:D5}", {static_cast<std::uint8_t>(7)}, "00007"},
      {"{0:F2}", {12.345}, "12.35"},
      {"{0:F2}", {12.34}, "12.34"},
      {"{0:F}", {1.0}, "1.00"},
      {"{0:F0}", {2.5}, "3"},
      {"{0:F0}", {-2.5}, "-3"},
      {"{0:F2}", {-0.001}, "0.00"},
      {"{0:F2}", {999.999}, "1000.00"},
      {"{0:F2}", {7}, "7.00"},
      {"{0:f1}", {0.05}, "0.1"},
      {"{0:F2}", {0.1f}, "0.10"},
      {"{0:F2}", {kInf}, "Infinity"},
      {"{0:N0}", {1234567.6}, "1,234,568"},
      {"{0:N2}", {-1234.5}, "-1,234.50"},
      {"{0:N}", {999}, "999.00"},
      {"{0:G}", {1e20}, "1E+20"},
      {"{0:g}", {1e20}, "1e+20"},
      {"{0:G}", {0.00001}, "1E-05"},
      {"{0:G}", {0.0001}, "0.0001"},
      {"{0:G3}", {12345.0}, "1.23E+04"},
      {"{0:G17}", {0.1}, "0.10000000000000001"},
      {"{0:G}", {12345}, "12345"},
      {"{0:G2}", {12345}, "1.2E+04"},
  });
}

// A positive width pads on the left, a negative one on the right, and text longer than the width
// is never cut. In "{{{0}}}" the outer pairs are literal braces around one item.
TEST(TextFormatTest, AlignmentAndEscapes) {
  ExpectAll(CultureInfo::Invariant(), {
      {"[{0,5}]", {42}, "[   42]"},
      {"[{0,-5}]", {42}, "[42   ]"},
      {"[{0, 6 :F1}]", {1.25}, "[   1.3]"},
      {"[{0,2}]", {12345}, "[12345]"},
      {"{{{0}}}", {1}, "{1}"},
      {"{{}}", {}, "{}"},
      {"a{{0}}b", {}, "a{0}b"},
  });
  // Alignment counts characters, not bytes, of a multi-byte group separator.
  EXPECT_EQ(Format(Culture("fr"), "[{0,6:N0}]", 1234), "[ 1\u202F234]");
}

// The same specifiers take their decimal and group separators from the culture, in standard and
// custom patterns alike, and in exponent form too.
TEST(TextFormatTest, CultureSeparators) {
  const CultureInfo& pt = Culture("pt");
  ExpectAll(pt, {
      {"{0:F2} {1}", {12.34, "K"}, "12,34 K"},
      {"{0}", {1.5}, "1,5"},
      {"{0:N2}", {1234.5}, "1.234,50"},
      {"{0:#,##0.##}", {1234567.891}, "1.234.567,89"},
      {"{0:G}", {1.5e20}, "1,5E+20"},
  });
  EXPECT_EQ(Format(Culture("en"), "{0:F2} {1}", 12.34, "K"), "12.34 K");
  EXPECT_EQ(Format(Culture("de"), "{0:0.##}", 0.5), "0,5");
  EXPECT_EQ(Format(Culture("ru"), "{0:N0}", 1234567), "1\u00A0234\u00A0567");
  EXPECT_EQ(Format(Culture("fr"), "{0:N2}", -1234.5), "-1\u202F234,50");
  // Indian grouping: three, then twos.
  EXPECT_EQ(Format(Culture("hi"), "{0:N0}", 12345678), "1,23,45,678");
  // The comma in the pattern just turns grouping on; the group sizes still come from the culture.
  EXPECT_EQ(Format(Culture("hi"), "{0:#,##0}", 1234567), "12,34,567");
  // The default stays invariant whatever the current culture is.
  CultureInfo::SetCurrent(pt);
  EXPECT_EQ(Format("{0:F2}", 12.34), "12.34");
  // The current culture is shared state that outlasts this test, so it must not stay changed for
  // later ones.
  CultureInfo::SetCurrent(CultureInfo::Invariant());
}

// One bad item spoils the whole result: "x {0} y {2}" comes back untouched although {0} is valid.
// The cases cover unbalanced braces, bad or out-of-range indexes, missing or non-numeric
// alignment, and specifiers that are unknown, too large or unfit for the argument, such as D with
// a fraction.
TEST(TextFormatTest, MalformedFormatIsLoggedAndReturnedAsWritten) {
  const std::vector<Case> cases = {
      {"{0", {1}, ""},
      {"{0}}", {1}, ""},
      {"}", {}, ""},
      {"{", {}, ""},
      {"x {0} y {2}", {1, 2}, ""},
      {"{a}", {1}, ""},
      {"{ 0}", {1}, ""},
      {"{-1}", {1}, ""},
      {"{0,}", {1}, ""},
      {"{0,x}", {1}, ""},
      {"{0:0{1}}", {1, 2}, ""},
      {"{0:X}", {255}, ""},
      {"{0:D2}", {1.5}, ""},
      {"{0:F100}", {1.0}, ""},
      {"{99999999999}", {1}, ""},
  };
  for (const auto& c : cases) {
    // A fresh capture for each case makes the count of one belong to this format alone.
    LogCapture log;
    EXPECT_EQ(FormatList(CultureInfo::Invariant(), c.format, c.args), c.format);
    EXPECT_EQ(log.Count(LogType::Error), 1u) << c.format;
    EXPECT_TRUE(log.Contains(LogType::Error, std::string(c.format))) << c.format;
  }
}

TEST(TextFormatTest, CustomPatternsUpToTheLengthCap) {
  // Each of the 253 '%' multiplies by 100: 1 shows as 1 and 506 zeros, grouped in threes (in
  // "hi": the last three, then twos).
  const std::string percents(kMaxCustomFormatLength - 3, '%');
  // 253 percent signs and the three characters of "#,#" make exactly 256; the braces, index and
  // colon around the pattern don't count.
  const std::string atCap = "{0:" + percents + "#,#}";
  LogCapture log;
  // The percent signs are shown first as literals. The number has 507 digits, which is 169 groups
  // of three: "100" and 168 times "000".
  std::string expected = percents + "100";
  for (int i = 0; i < 168; ++i) expected += ",000";
  EXPECT_EQ(Format(atCap, 1), expected);
  // Taking the last three of the 507 digits leaves 504, or 252 pairs: "10" and 251 times "00".
  std::string hindi = percents + "10";
  for (int i = 0; i < 251; ++i) hindi += ",00";
  EXPECT_EQ(Format(Culture("hi"), atCap, 1), hindi + ",000");
  // Must come before the overlong format below, which logs an error into this same capture.
  EXPECT_EQ(log.Count(LogType::Error), 0u);

  // One more '#' brings the pattern to 257 characters.
  const std::string pastCap = "{0:" + percents + "#,##}";
  EXPECT_EQ(Format(pastCap, 1), pastCap);
  EXPECT_TRUE(log.Contains(LogType::Error, "custom format of 257 characters, longer than 256"));
}

}  // namespace
}  // namespace engine
