#pragma once

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace KorvixGames::Firebase {

namespace detail {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {
  using Value = T;
};

// Whole numbers must be whole and in range: a stored 3.7 or 5e55 is not an int.
template <typename T>
T ReadNumber(const nlohmann::json& json) {
  if (!json.is_number()) throw std::invalid_argument("not a number");
  if constexpr (std::is_integral_v<T>) {
    if (json.is_number_unsigned()) {
      const auto value = json.get<unsigned long long>();
      if (!std::in_range<T>(value)) throw std::out_of_range("out of range");
      return static_cast<T>(value);
    }
    if (json.is_number_integer()) {
      const auto value = json.get<long long>();
      if (!std::in_range<T>(value)) throw std::out_of_range("out of range");
      return static_cast<T>(value);
    }
    const double value = json.get<double>();
    if (std::trunc(value) != value) throw std::invalid_argument("not a whole number");
    if (!(value >= static_cast<double>(std::numeric_limits<T>::min()) &&
          value < static_cast<double>(std::numeric_limits<T>::max()) + 1.0))
      throw std::out_of_range("out of range");
    return static_cast<T>(value);
  } else {
    const double value = json.get<double>();
    if (!(std::abs(value) <= static_cast<double>(std::numeric_limits<T>::max()))) throw std::out_of_range("out of range");
    return static_cast<T>(value);
  }
}

// A record type reads itself with `from_json` (engine::JsonFields member by member).
template <typename T>
T ParseText(const std::string& text) {
  const auto json = nlohmann::json::parse(text);
  if constexpr (std::is_same_v<T, bool>) {
    if (!json.is_boolean()) throw std::invalid_argument("not a boolean");
    return json.get<bool>();
  } else if constexpr (std::is_arithmetic_v<T>) {
    return ReadNumber<T>(json);
  } else {
    return json.get<T>();
  }
}

}  // namespace detail

// What the game reads of remote configuration. Every value is a text; a typed read parses it.
class IRemoteConfig {
 public:
  virtual ~IRemoteConfig() = default;

  // The remote text when the remote set passed validation, else the default text; "" when the
  // key has neither.
  virtual std::string GetValue(const std::string& key) = 0;
  // The default text alone ("" when none): what a typed read falls back to.
  virtual std::string GetDefaultValue(const std::string& key) = 0;
  virtual void LogError(const std::string& message) = 0;

  // Never throws: "" gives the empty value (std::nullopt for an optional record, 0, false, "");
  // a text that does not parse into T is logged and the default text is tried, then the empty
  // value. A string takes the text as it is. (Named after the interface's one operation; the
  // text form above is its overload for strings.)
  template <typename T>
  T GetValue(const std::string& key) {
    if constexpr (std::is_same_v<T, std::string>) {
      return GetValue(key);
    } else {
      const std::string text = GetValue(key);
      if (text.empty()) return T{};
      if (auto value = TryParse<T>(key, text)) return std::move(*value);
      const std::string fallback = GetDefaultValue(key);
      if (!fallback.empty() && fallback != text) {
        if (auto value = TryParse<T>(key, fallback)) return std::move(*value);
      }
      return T{};
    }
  }

 private:
  template <typename T>
  std::optional<T> TryParse(const std::string& key, const std::string& text) {
    try {
      if constexpr (detail::IsOptional<T>::value) {
        return T(detail::ParseText<typename detail::IsOptional<T>::Value>(text));
      } else {
        return detail::ParseText<T>(text);
      }
    } catch (const std::exception& e) {
      LogError("[RemoteConfig] " + key + " could not be read: " + e.what());
      return std::nullopt;
    }
  }
};

}  // namespace KorvixGames::Firebase
