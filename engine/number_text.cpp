/*
 * Turns numbers into text through a decimal form: a string of significant digits, a sign and a
 * scale, the value being 0.digits times ten to the scale. Doubles and integers are first converted
 * to that form, then rounded on the digit string, then laid out in fixed or general style with the
 * culture's separators. Trailing zeros are not stored; the layout code puts them back where the
 * scale calls for them. Zero is an empty digit string. NaN and infinity have no such form, so the
 * public conversions deal with them first.
 */
#include "engine/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/log.h"

namespace engine {

namespace {

void TrimTrailingZeros(std::string& digits) {
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

// Digit `index` of the number, '0' past either end.
char DigitAt(const DecimalDigits& number, int index) {
  return index >= 0 && index < static_cast<int>(number.digits.size()) ? number.digits[index] : '0';
}

}  // namespace

// Prints in scientific form and takes the text apart: 1234.5 gives 1.2345 with exponent 3, so the
// digits are 12345 and the scale is 4. The scale is one more than the exponent because the point
// moves in front of the first digit. Zero and non-finite values return the empty number, so
// negative zero loses its sign.
DecimalDigits DecimalDigits::FromDouble(double value, int significant) {
  DecimalDigits number;
  if (value == 0 || !std::isfinite(value)) return number;
  significant = std::clamp(significant, 1, 17);
  number.negative = value < 0;
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                    std::fabs(value), std::chars_format::scientific,
                                    significant - 1);
  const std::string_view text(buffer.data(), result.ptr - buffer.data());
  const std::size_t e = text.find('e');
  for (char c : text.substr(0, e))
    if (c != '.') number.digits += c;
  int exponent = 0;
  std::size_t at = e + 1;
  const bool negativeExponent = text[at] == '-';
  // The sign is stepped over by hand because std::from_chars does not accept a leading plus.
  if (text[at] == '-' || text[at] == '+') ++at;
  std::from_chars(text.data() + at, text.data() + text.size(), exponent);
  number.scale = (negativeExponent ? -exponent : exponent) + 1;
  TrimTrailingZeros(number.digits);
  return number;
}

DecimalDigits DecimalDigits::FromInteger(std::uint64_t magnitude, bool negative) {
  DecimalDigits number;
  if (magnitude == 0) return number;
  std::array<char, 24> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude);
  number.digits.assign(buffer.data(), result.ptr);
  // The scale must be taken before trimming: 1200 becomes digits 12 with scale 4.
  number.scale = static_cast<int>(number.digits.size());
  number.negative = negative;
  TrimTrailingZeros(number.digits);
  return number;
}

// Rounds halves away from zero, looking only at the first dropped digit. A carry removes trailing
// nines: 9.996 kept to three digits loses all of them and becomes digit 1 with scale 2, which is
// 10. A count of zero can still round up, so 0.7 becomes 1, while a negative count gives zero.
void DecimalDigits::RoundToDigits(int count) {
  if (count < 0) {
    digits.clear();
  } else if (count < static_cast<int>(digits.size())) {
    const bool up = digits[count] >= '5';
    digits.resize(count);
    if (up) {
      while (!digits.empty() && digits.back() == '9') digits.pop_back();
      if (digits.empty()) {
        digits = "1";
        ++scale;
      } else {
        ++digits.back();
      }
    } else {
      TrimTrailingZeros(digits);
    }
  }
  if (digits.empty()) {
    scale = 0;
    negative = false;
  }
}

double RoundHalfEven(double value) { return std::nearbyint(value); }

double RoundHalfEven(double value, int decimals) {
  static constexpr std::array<double, 16> kPowers = {
      1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (decimals < 0 || decimals > 15) {
    Log::Error("RoundHalfEven: decimals " + std::to_string(decimals) + " outside 0-15");
    decimals = std::clamp(decimals, 0, 15);
  }
  // Beyond 1e16 a double has no fraction left to round.
  if (!(std::fabs(value) < 1e16)) return value;
  const double power = kPowers[decimals];
  // For 0.125 and two decimals, 12.5 rounds to 12 and the result is 0.12.
  return std::nearbyint(value * power) / power;
}

// A width no larger than the number's length adds nothing: 7 at width 3 gives 007, 1234 stays
// whole.
void AppendZeroPadded(std::string& out, std::uint64_t value, int width) {
  std::array<char, 24> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  const auto length = static_cast<int>(result.ptr - buffer.data());
  if (width > length) out.append(static_cast<std::size_t>(width - length), '0');
  out.append(buffer.data(), result.ptr);
}

std::string NonFiniteText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return {};
}

// Positions count from 1 at the units digit, and a true entry means a separator follows that
// digit. For seven digits and a group size of 3, entries 4 and 7 are set, giving 1,234,567. The
// last size repeats, so sizes 3 and 2 give 12,34,567.
std::vector<bool> GroupSeparatorPositions(int highest, const CultureInfo& culture) {
  std::vector<bool> after(static_cast<std::size_t>(std::max(highest, 0)) + 1, false);
  const auto& sizes = culture.GroupSizes();
  int boundary = 0;
  for (std::size_t i = 0; !sizes.empty(); ++i) {
    const int size = sizes[std::min(i, sizes.size() - 1)];
    // A size of zero stops grouping; a group reaching the highest digit has no separator.
    if (size <= 0 || size >= highest - boundary) break;
    boundary += size;
    after[static_cast<std::size_t>(boundary) + 1] = true;
  }
  return after;
}

void AppendIntegerPart(std::string& out, const DecimalDigits& number, const CultureInfo& culture,
                       bool grouped) {
  if (number.scale <= 0) {
    out += '0';
    return;
  }
  const std::vector<bool> separators = grouped ? GroupSeparatorPositions(number.scale, culture) : std::vector<bool>();
  for (int i = 0; i < number.scale; ++i) {
    out += DigitAt(number, i);
    const int position = number.scale - i;
    if (grouped && separators[static_cast<std::size_t>(position)]) out += culture.GroupSeparator();
  }
}

// Rounding comes first because it can add an integer digit or clear the sign. Decimals are read
// from the scale onwards, where an index before the first digit yields zero: digit 5 with scale -1
// prints as 0.05 at two decimals.
std::string FixedText(DecimalDigits number, int decimals, const CultureInfo& culture,
                      bool grouped) {
  number.RoundToDecimals(decimals);
  std::string out;
  if (number.negative) out += '-';
  AppendIntegerPart(out, number, culture, grouped);
  if (decimals > 0) {
    out += culture.DecimalSeparator();
    for (int i = 0; i < decimals; ++i) out += DigitAt(number, number.scale + i);
  }
  return out;
}

std::string GeneralText(DecimalDigits number, int precision, const CultureInfo& culture,
                        bool lowerCaseExponent) {
  if (precision > 0) number.RoundToDigits(precision);
  if (number.IsZero()) return "0";
  std::string out;
  if (number.negative) out += '-';
  const int size = static_cast<int>(number.digits.size());
  // With a positive precision, 0.0001 (scale -3) stays plain while 0.00001 (scale -4) becomes
  // 1E-05. A precision of zero or less means no rounding and no exponent form.
  const bool exponentForm = precision > 0 && (number.scale > precision || number.scale < -3);
  if (exponentForm) {
    out += number.digits[0];
    if (size > 1) {
      out += culture.DecimalSeparator();
      out.append(number.digits, 1);
    }
    const int exponent = number.scale - 1;
    out += lowerCaseExponent ? 'e' : 'E';
    out += exponent < 0 ? '-' : '+';
    const std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
    if (magnitude.size() < 2) out += '0';
    out += magnitude;
    return out;
  }
  AppendIntegerPart(out, number, culture, false);
  if (size > number.scale) {
    out += culture.DecimalSeparator();
    // A negative scale counts the zeros between the point and the first digit: digits 123 with
    // scale -2 print as 0.00123.
    for (int i = std::min(number.scale, 0); i < 0; ++i) out += '0';
    out.append(number.digits, static_cast<std::size_t>(std::max(number.scale, 0)));
  }
  return out;
}

std::string ToFixed(double value, int decimals, const CultureInfo& culture) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (decimals < 0 || decimals > 99) {
    Log::Error("ToFixed: decimals " + std::to_string(decimals) + " outside 0-99");
    decimals = std::clamp(decimals, 0, 99);
  }
  // Fifteen significant digits drop the noise of binary storage before the decimals are cut;
  // decimals beyond them print as zeros.
  return FixedText(DecimalDigits::FromDouble(value, 15), decimals, culture, false);
}

std::string DoubleToText(double value, const CultureInfo& culture) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  return GeneralText(DecimalDigits::FromDouble(value, 15), 15, culture);
}

std::string FloatToText(float value, const CultureInfo& culture) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  // Seven digits suit a float: 0.1f widened to double is about 0.1000000015, which prints as 0.1.
  return GeneralText(DecimalDigits::FromDouble(value, 7), 7, culture);
}

}  // namespace engine
