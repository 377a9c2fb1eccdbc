#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/culture_info.h"

namespace engine {

// A number as the decimal digits shown for it: 0.d1d2d3... x 10^scale, with its sign apart.
// Doubles are taken at 15 significant digits and floats at 7 before any further rounding, so
// 1.005 shows as 1.01 with two decimals, as the player reads it, not as its binary neighbour.
struct DecimalDigits {
  std::string digits;  // '0'-'9' without leading or trailing zeros; empty for zero
  int scale = 0;
  bool negative = false;

  // `value` must be finite; it is rounded to `significant` digits (1-17), ties to even.
  static DecimalDigits FromDouble(double value, int significant);
  static DecimalDigits FromInteger(std::uint64_t magnitude, bool negative);

  bool IsZero() const { return digits.empty(); }
  // Keeps the first `count` digits (zero or negative keeps none), rounding half away from zero
  // on the digits; a result of zero loses its sign.
  void RoundToDigits(int count);
  void RoundToDecimals(int decimals) { RoundToDigits(scale + decimals); }
};

// Banker's rounding: halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);
// value x 10^decimals rounded half to even, then divided back, so a decimal that is not exact
// in binary rounds by its binary value (2.675 -> 2.68, 1.005 -> 1). decimals is clamped to 0-15.
double RoundHalfEven(double value, int decimals);

// Fixed point with `decimals` (0-99) decimals: ToFixed(12.345, 2) is "12.35".
std::string ToFixed(double value, int decimals,
                    const CultureInfo& culture = CultureInfo::Invariant());
// A double as plain text: 15 significant digits, exponent form from 1E+15 up and below 1E-04
// ("0.3", "1E+20", "1E-05", "NaN", "-Infinity").
std::string DoubleToText(double value, const CultureInfo& culture = CultureInfo::Invariant());
// A float likewise, with 7 significant digits ("1.677722E+07").
std::string FloatToText(float value, const CultureInfo& culture = CultureInfo::Invariant());

// The shared steps of the standard numeric formats.
// "NaN", "Infinity" or "-Infinity"; empty for a finite value.
std::string NonFiniteText(double value);
// F (grouped = false) and N (grouped = true).
std::string FixedText(DecimalDigits number, int decimals, const CultureInfo& culture,
                      bool grouped);
// G: rounds to `precision` digits and switches to exponent form when the decimal exponent is
// `precision` or more, or below -4; precision 0 keeps every digit in plain form (integers).
std::string GeneralText(DecimalDigits number, int precision, const CultureInfo& culture,
                        bool lowerCaseExponent = false);
// The integer digits of a number, with group separators when grouped; "0" when there are none.
void AppendIntegerPart(std::string& out, const DecimalDigits& number, const CultureInfo& culture,
                       bool grouped);
// `value` in decimal with leading zeros to at least `width` digits ("007" for 7 and width 3).
void AppendZeroPadded(std::string& out, std::uint64_t value, int width);
// Where group separators go among the digits up to `highest` places left of the decimal point:
// entry p says whether one follows the digit p places left of the point (entry 4 for 1,234 in
// groups of three). Worked out once per number, in time linear in `highest`.
std::vector<bool> GroupSeparatorPositions(int highest, const CultureInfo& culture);

}  // namespace engine
