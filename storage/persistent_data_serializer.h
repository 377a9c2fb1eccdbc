#pragma once

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/date_time.h"

// How values of the key-value store become JSON and back. The stored forms are fixed, since rows
// written by earlier versions must still be read:
// - whole numbers are bare numbers ("5"); reading one takes only an integer that fits the type;
// - date-times are strings in the round-trip form "yyyy-MM-ddTHH:mm:ss.FFFFFFFK" (the kind is
//   kept: "Z" for UTC, an offset for local, nothing for unspecified);
// - records are objects of their members by name;
// - maps with integer keys are objects whose member names are the keys in decimal.
//
// A record states its form with nlohmann's ADL hooks in its own namespace, for nlohmann::json:
//
//   void to_json(nlohmann::json& json, const GameStateOnClosing& state);
//   void from_json(const nlohmann::json& json, GameStateOnClosing& state);
//
// (NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE writes both.) A member that is itself a map with integer
// keys goes through PersistentDataSerializer, because nlohmann's own form of such a map is an
// array of pairs: json["Slots"] = PersistentDataSerializer<std::map<int, int>>::ToJson(slots).
// A type may also specialise PersistentDataSerializer<T> instead.

// Date-times anywhere in a stored value (also as record members) take the round-trip form.
NLOHMANN_JSON_NAMESPACE_BEGIN
template <>
struct adl_serializer<engine::DateTime> {
  template <typename BasicJsonType>
  static void to_json(BasicJsonType& json, const engine::DateTime& value) {
    json = value.ToRoundTripTextTrimmed();
  }
  template <typename BasicJsonType>
  static void from_json(const BasicJsonType& json, engine::DateTime& value) {
    if (!json.is_string()) {
      throw std::invalid_argument(std::string("expected a date-time string, found ") + json.type_name());
    }
    const auto& text = json.template get_ref<const typename BasicJsonType::string_t&>();
    if (!engine::DateTime::TryParseRoundTripText(text, value)) {
      throw std::invalid_argument("\"" + text + "\" is not a date-time in round-trip form");
    }
  }
};
NLOHMANN_JSON_NAMESPACE_END

namespace KorvixGames {

namespace detail {

template <typename T>
constexpr std::string_view PrettyFunctionOf() {
  return __PRETTY_FUNCTION__;
}

// Whether `json` holds NaN or an infinity anywhere; the writer would turn them into null.
bool ContainsNonFiniteNumber(const nlohmann::json& json);

}  // namespace detail

// The compiler's spelling of T ("int", "engine::DateTime"), for log lines.
template <typename T>
constexpr std::string_view PersistentTypeName() {
  constexpr std::string_view pretty = detail::PrettyFunctionOf<T>();
  constexpr std::size_t start = pretty.find("T = ") + 4;
  constexpr std::size_t end = pretty.find_first_of(";]", start);
  return pretty.substr(start, end - start);
}

// By default, whatever nlohmann can convert (strings, booleans, records with to_json/from_json,
// vectors, string-keyed maps).
template <typename T, typename Enable = void>
struct PersistentDataSerializer {
  static nlohmann::json ToJson(const T& value) { return nlohmann::json(value); }
  static T FromJson(const nlohmann::json& json) { return json.get<T>(); }
};

// Strict: nlohmann alone would truncate 3.7 to 3 and wrap 5000000000 into an int.
template <typename T>
struct PersistentDataSerializer<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static nlohmann::json ToJson(T value) { return nlohmann::json(value); }
  static T FromJson(const nlohmann::json& json) {
    if (json.is_number_unsigned()) return Checked(json.get<std::uint64_t>());
    if (json.is_number_integer()) return Checked(json.get<std::int64_t>());
    throw std::invalid_argument(std::string("expected a whole number, found ") +
                                (json.is_number_float() ? "a fraction" : json.type_name()));
  }

 private:
  template <typename Wide>
  static T Checked(Wide value) {
    if (!std::in_range<T>(value)) throw std::out_of_range(std::to_string(value) + " is out of range");
    return static_cast<T>(value);
  }
};

template <typename T>
struct PersistentDataSerializer<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static nlohmann::json ToJson(T value) { return nlohmann::json(value); }
  static T FromJson(const nlohmann::json& json) {
    if (!json.is_number()) throw std::invalid_argument(std::string("expected a number, found ") + json.type_name());
    const double value = json.get<double>();
    if (!std::isfinite(value)) throw std::invalid_argument("expected a finite number");
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<T>::max())) {
      throw std::out_of_range(std::to_string(value) + " is out of range");
    }
    return static_cast<T>(value);
  }
};

// {"0": "overseer-7", "2": "overseer-1"}
template <typename K, typename V, typename Compare, typename Alloc>
struct PersistentDataSerializer<std::map<K, V, Compare, Alloc>,
                                std::enable_if_t<std::is_integral_v<K> && !std::is_same_v<K, bool>>> {
  using Map = std::map<K, V, Compare, Alloc>;

  static nlohmann::json ToJson(const Map& map) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : map) json[std::to_string(key)] = PersistentDataSerializer<V>::ToJson(value);
    return json;
  }
  static Map FromJson(const nlohmann::json& json) {
    if (!json.is_object()) throw std::invalid_argument(std::string("expected an object, found ") + json.type_name());
    Map map;
    for (const auto& [name, value] : json.items()) {
      if (!map.emplace(ParseKey(name), PersistentDataSerializer<V>::FromJson(value)).second) {
        throw std::invalid_argument("the key \"" + name + "\" occurs twice");
      }
    }
    return map;
  }

 private:
  static K ParseKey(const std::string& name) {
    K key{};
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), key);
    if (name.empty() || error != std::errc() || end != name.data() + name.size()) {
      throw std::invalid_argument("the member name \"" + name + "\" is not a whole number key");
    }
    return key;
  }
};

}  // namespace KorvixGames
