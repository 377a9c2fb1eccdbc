#include "foundation/currency_abbreviator.h"

#include <cmath>
#include <mutex>
#include <optional>

#include "engine/application.h"
#include "engine/text_format.h"

namespace Plumvale2::Utils {
namespace {

std::mutex cultureMutex;
std::optional<engine::CultureInfo> currentCulture;

}  // namespace

std::string CurrencyAbbreviator::Abbreviate(double value) { return Abbreviate(value, kDefaultFormat); }

std::string CurrencyAbbreviator::Abbreviate(double value, std::string_view format) {
  // Non-finite amounts have no exponent; converting theirs to int would be undefined.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

  const double magnitude = std::fabs(value);
  // A finite non-zero magnitude has an exponent within [-324, 308]; zero has none and shows as is.
  const int exponent = magnitude > 0 ? static_cast<int>(std::floor(std::log10(magnitude))) : 0;
  double shown = magnitude;
  std::string suffix;
  if (exponent > 2) {
    // The mantissa in [1, 10) first, then moved to its place within the power of a thousand.
    shown = magnitude / std::pow(10.0, exponent) * std::pow(10.0, exponent % 3);
    suffix = Suffix(exponent);
  }
  if (value < 0) shown = -shown;  // -0 is not below zero, so it shows as 0.00
  return engine::Format(GetCultureProvider(), format, shown, suffix);
}

std::string CurrencyAbbreviator::Suffix(int exponent) {
  if (exponent <= 14) return std::string(1, realReachableValueHouses[static_cast<std::size_t>(exponent / 3 - 1)]);
  // A finite double reaches e = 308 ("dt"), well inside the two-letter range that ends at zz.
  const auto q = static_cast<std::size_t>(exponent / 3 - 5);
  return {alphabet[q / alphabet.size()], alphabet[q % alphabet.size()]};
}

engine::CultureInfo CurrencyAbbreviator::GetCultureProvider() {
  std::lock_guard lock(cultureMutex);
  if (currentCulture) return *currentCulture;
  const engine::CultureInfo* named =
      engine::CultureInfo::ForEnglishName(engine::SystemLanguageName(engine::Application::SystemLanguage()));
  if (named == nullptr) return engine::CultureInfo::Invariant();  // tried again on the next call
  const engine::CultureInfo* specific = engine::CultureInfo::ForLanguageCode(named->TwoLetterIsoLanguageName());
  currentCulture = specific != nullptr ? *specific : *named;
  return *currentCulture;
}

void CurrencyAbbreviator::ResetCultureForTests() {
  std::lock_guard lock(cultureMutex);
  currentCulture.reset();
}

}  // namespace Plumvale2::Utils
