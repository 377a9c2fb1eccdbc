#pragma once

#include <concepts>
#include <string>
#include <variant>

namespace KorvixGames {

enum class ParameterType { STRING = 0, DOUBLE = 1 };

// One key/value of an analytics event: a text or a number.
class AnalyticsParameter {
 public:
  AnalyticsParameter(std::string key, std::string value);
  // A null text is sent as the text "null".
  AnalyticsParameter(std::string key, const char* value);
  AnalyticsParameter(std::string key, double value);
  AnalyticsParameter(std::string key, bool value);
  // Whole numbers and floats are numbers too (without this they would be ambiguous with bool).
  template <typename T>
    requires((std::integral<T> || std::floating_point<T>) && !std::same_as<T, bool> && !std::same_as<T, double>)
  AnalyticsParameter(std::string key, T value) : AnalyticsParameter(std::move(key), static_cast<double>(value)) {}

  ParameterType parameterType;
  std::string parameterKey;
  std::variant<std::string, double> parameterValue;

  // The value as written in the log and checked against the length limit; numbers in the
  // invariant culture.
  std::string ValueText() const;
  // "key=value".
  std::string ToString() const;

  // The text of a STRING parameter (empty for a number) and the number of a DOUBLE one (0 for a
  // text), so backends need no variant access.
  const std::string& StringValue() const;
  double DoubleValue() const;
};

}  // namespace KorvixGames
