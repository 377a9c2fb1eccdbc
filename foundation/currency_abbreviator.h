#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/culture_info.h"

namespace Plumvale2::Utils {

// The short money text the player sees everywhere: the amount scaled to its power of a thousand
// with the suffix K, M, B, T, then aa, ab, ... zz ("12.34 K", "25.00 aa"). Numbers are written
// with the separators of the device's language. Main thread (the interface) only.
class CurrencyAbbreviator {
 public:
  static constexpr std::string_view kDefaultFormat = "{0:F2} {1}";

  // Abbreviate(value, "{0:F2} {1}").
  static std::string Abbreviate(double value);
  // `format` is a composite format: {0} the scaled number (a double), {1} the suffix text.
  // Below 1 000 the suffix is empty and the number is the amount itself ("999.00 ").
  // A negative amount is abbreviated by its size and keeps its sign ("-12.34 K"); NaN and the
  // infinities are "NaN", "Infinity" and "-Infinity" whatever the format.
  static std::string Abbreviate(double value, std::string_view format);

  // Forgets the culture, so the next call reads the system language again. For tests.
  static void ResetCultureForTests();

 private:
  static constexpr std::array<char, 4> realReachableValueHouses = {'K', 'M', 'B', 'T'};
  static constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz";

  // The culture of the device's language, looked up on the first call that finds one and kept;
  // the invariant culture (full stop for decimals) while the language names no culture.
  static engine::CultureInfo GetCultureProvider();
  // The suffix of a decimal exponent of 3 or more.
  static std::string Suffix(int exponent);
};

}  // namespace Plumvale2::Utils
