/*
 * Holds one analytics value as either text or a double, each constructor reducing its input to one
 * of the two. The readers look at the variant, not at parameterType, so code that changes these
 * public fields must keep both in step.
 */
#include "foundation/analytics_parameter.h"

#include <utility>

#include "engine/number_text.h"

namespace KorvixGames {

AnalyticsParameter::AnalyticsParameter(std::string key, std::string value)
    : parameterType(ParameterType::STRING), parameterKey(std::move(key)), parameterValue(std::move(value)) {}

// Without this overload a string literal would pick the bool constructor, since pointer to bool is
// a standard conversion and beats the one to std::string.
AnalyticsParameter::AnalyticsParameter(std::string key, const char* value)
    : AnalyticsParameter(std::move(key), std::string(value ? value : "null")) {}

AnalyticsParameter::AnalyticsParameter(std::string key, double value)
    : parameterType(ParameterType::DOUBLE), parameterKey(std::move(key)), parameterValue(value) {}

AnalyticsParameter::AnalyticsParameter(std::string key, bool value)
    : AnalyticsParameter(std::move(key), value ? 1.0 : 0.0) {}

std::string AnalyticsParameter::ValueText() const {
  if (const auto* text = std::get_if<std::string>(&parameterValue)) return *text;
  return engine::DoubleToText(std::get<double>(parameterValue));
}

std::string AnalyticsParameter::ToString() const { return parameterKey + "=" + ValueText(); }

const std::string& AnalyticsParameter::StringValue() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kEmpty;
  const auto* text = std::get_if<std::string>(&parameterValue);
  return text ? *text : kEmpty;
}

double AnalyticsParameter::DoubleValue() const {
  const auto* number = std::get_if<double>(&parameterValue);
  return number ? *number : 0.0;
}

}  // namespace KorvixGames
