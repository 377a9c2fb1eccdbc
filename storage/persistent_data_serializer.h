#pragma once

#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/date_time.h"

// How values of the key-value store become JSON and back. The stored forms are fixed, since rows
// written by earlier versions must still be read:
// - whole numbers are bare numbers ("5"); reading one takes only an integer that fits the type,
//   at any depth: 3.7 or 5e55 where an int is read makes the whole value unreadable;
// - date-times are strings in the round-trip form "yyyy-MM-ddTHH:mm:ss.FFFFFFFK" (the kind is
//   kept: "Z" for UTC, an offset for local, nothing for unspecified);
// - records are objects of their members by name; lists are arrays, string-keyed maps objects;
// - maps with integer keys are objects whose member names are the keys in decimal.
//
// Stored texts are read as StoredJson, whose every conversion (get, get_to, at any depth) goes
// through PersistentDataSerializer, so nothing is truncated or wrapped on the way. A record
// states its form with nlohmann's ADL hooks in its own namespace, writing nlohmann::json and
// reading StoredJson:
//
//   void to_json(nlohmann::json& json, const ClosingState& state);
//   void from_json(const KorvixGames::StoredJson& json, ClosingState& state);  // json.at("Level").get_to(state.Level)
//
// A from_json that takes nlohmann::json is refused at compile time: it would read a loose copy.
// A member that is itself a map with integer keys is written through PersistentDataSerializer,
// because nlohmann's own form of such a map is an array of pairs:
// json["Slots"] = PersistentDataSerializer<std::map<int, int>>::ToJson(slots). A type may also
// specialise PersistentDataSerializer<T> instead.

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

template <typename T, typename Enable = void>
struct PersistentDataSerializer;

namespace detail {

// nlohmann's serializer hook for StoredJson: reading any T hands over to PersistentDataSerializer.
template <typename T, typename = void>
struct StoredJsonConverter {
  template <typename BasicJsonType, typename U>
  static auto to_json(BasicJsonType& json, U&& value) -> decltype(::nlohmann::to_json(json, std::forward<U>(value)), void()) {
    ::nlohmann::to_json(json, std::forward<U>(value));
  }
  template <typename BasicJsonType>
  static void from_json(const BasicJsonType& json, T& value) {
    value = PersistentDataSerializer<T>::FromJson(json);
  }
};

}  // namespace detail

// A stored value as read back: converts to C++ values only through PersistentDataSerializer.
using StoredJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, double,
                                        std::allocator, detail::StoredJsonConverter>;

namespace detail {

// Found by argument-dependent lookup (StoredJson names this namespace) and chosen over a
// record's from_json(const nlohmann::json&, T&), which would need a conversion.
template <typename T>
void from_json(const StoredJson&, T&) {
  static_assert(sizeof(T) == 0,
                "a stored record reads itself with from_json(const KorvixGames::StoredJson&, T&), so that its "
                "numbers are read strictly; or specialise PersistentDataSerializer<T>");
}

template <typename T>
constexpr std::string_view PrettyFunctionOf() {
  return __PRETTY_FUNCTION__;
}

// Whether `json` holds NaN or an infinity anywhere; the writer would turn them into null.
bool ContainsNonFiniteNumber(const nlohmann::json& json);

[[noreturn]] void ThrowWrongType(const char* expected, const StoredJson& json);

template <typename T>
T CheckedInteger(const StoredJson& json) {
  if (json.is_number_unsigned()) {
    const std::uint64_t value = *json.template get_ptr<const std::uint64_t*>();
    if (std::in_range<T>(value)) return static_cast<T>(value);
    throw std::out_of_range(std::to_string(value) + " is out of range");
  }
  if (json.is_number_integer()) {
    const std::int64_t value = *json.template get_ptr<const std::int64_t*>();
    if (std::in_range<T>(value)) return static_cast<T>(value);
    throw std::out_of_range(std::to_string(value) + " is out of range");
  }
  if (json.is_number_float()) throw std::invalid_argument("expected a whole number, found " + json.dump());
  ThrowWrongType("a whole number", json);
}

}  // namespace detail

// The compiler's spelling of T ("int", "engine::DateTime"), for log lines.
template <typename T>
constexpr std::string_view PersistentTypeName() {
  constexpr std::string_view pretty = detail::PrettyFunctionOf<T>();
  constexpr std::size_t start = pretty.find("T = ") + 4;
  constexpr std::size_t end = pretty.find_first_of(";]", start);
  return pretty.substr(start, end - start);
}

// Records: their own to_json and from_json (see the top of this file).
template <typename T, typename Enable>
struct PersistentDataSerializer {
  static nlohmann::json ToJson(const T& value) { return nlohmann::json(value); }
  static T FromJson(const StoredJson& json) {
    T value{};
    from_json(json, value);
    return value;
  }
};

// Strict: nlohmann alone would truncate 3.7 to 3 and wrap 5000000000 into an int.
template <typename T>
struct PersistentDataSerializer<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static nlohmann::json ToJson(T value) { return nlohmann::json(value); }
  static T FromJson(const StoredJson& json) { return detail::CheckedInteger<T>(json); }
};

// Enumerations are stored as their numbers, read as strictly as any whole number.
template <typename T>
struct PersistentDataSerializer<T, std::enable_if_t<std::is_enum_v<T>>> {
  using Underlying = std::underlying_type_t<T>;
  static nlohmann::json ToJson(T value) { return nlohmann::json(static_cast<Underlying>(value)); }
  static T FromJson(const StoredJson& json) { return static_cast<T>(detail::CheckedInteger<Underlying>(json)); }
};

template <typename T>
struct PersistentDataSerializer<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static nlohmann::json ToJson(T value) { return nlohmann::json(value); }
  static T FromJson(const StoredJson& json) {
    double value = 0;
    if (json.is_number_float()) {
      value = *json.template get_ptr<const double*>();
    } else if (json.is_number_unsigned()) {
      value = static_cast<double>(*json.template get_ptr<const std::uint64_t*>());
    } else if (json.is_number_integer()) {
      value = static_cast<double>(*json.template get_ptr<const std::int64_t*>());
    } else {
      detail::ThrowWrongType("a number", json);
    }
    if (!std::isfinite(value)) throw std::invalid_argument("expected a finite number");
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<T>::max())) {
      throw std::out_of_range(std::to_string(value) + " is out of range");
    }
    return static_cast<T>(value);
  }
};

template <>
struct PersistentDataSerializer<bool> {
  static nlohmann::json ToJson(bool value) { return nlohmann::json(value); }
  static bool FromJson(const StoredJson& json) {
    if (!json.is_boolean()) detail::ThrowWrongType("a boolean", json);
    return *json.get_ptr<const bool*>();
  }
};

template <>
struct PersistentDataSerializer<std::string> {
  static nlohmann::json ToJson(const std::string& value) { return nlohmann::json(value); }
  static std::string FromJson(const StoredJson& json) {
    if (!json.is_string()) detail::ThrowWrongType("a string", json);
    return *json.get_ptr<const std::string*>();
  }
};

template <>
struct PersistentDataSerializer<engine::DateTime> {
  static nlohmann::json ToJson(const engine::DateTime& value) { return nlohmann::json(value); }
  static engine::DateTime FromJson(const StoredJson& json) {
    engine::DateTime value;
    nlohmann::adl_serializer<engine::DateTime>::from_json(json, value);
    return value;
  }
};

// [1, 2, 3]; each element in its own stored form.
template <typename T, typename Alloc>
struct PersistentDataSerializer<std::vector<T, Alloc>> {
  static nlohmann::json ToJson(const std::vector<T, Alloc>& list) {
    nlohmann::json json = nlohmann::json::array();
    for (const auto& element : list) json.push_back(PersistentDataSerializer<T>::ToJson(element));
    return json;
  }
  static std::vector<T, Alloc> FromJson(const StoredJson& json) {
    if (!json.is_array()) detail::ThrowWrongType("an array", json);
    std::vector<T, Alloc> list;
    list.reserve(json.size());
    for (const auto& element : json) list.push_back(PersistentDataSerializer<T>::FromJson(element));
    return list;
  }
};

namespace detail {

// {"name": value}
template <typename Map>
struct StringKeyedMapSerializer {
  using Value = typename Map::mapped_type;
  static nlohmann::json ToJson(const Map& map) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : map) json[key] = PersistentDataSerializer<Value>::ToJson(value);
    return json;
  }
  static Map FromJson(const StoredJson& json) {
    if (!json.is_object()) detail::ThrowWrongType("an object", json);
    Map map;
    for (const auto& [name, value] : json.items()) map.emplace(name, PersistentDataSerializer<Value>::FromJson(value));
    return map;
  }
};

}  // namespace detail

template <typename V, typename Compare, typename Alloc>
struct PersistentDataSerializer<std::map<std::string, V, Compare, Alloc>>
    : detail::StringKeyedMapSerializer<std::map<std::string, V, Compare, Alloc>> {};

template <typename V, typename Hash, typename Equal, typename Alloc>
struct PersistentDataSerializer<std::unordered_map<std::string, V, Hash, Equal, Alloc>>
    : detail::StringKeyedMapSerializer<std::unordered_map<std::string, V, Hash, Equal, Alloc>> {};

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
  static Map FromJson(const StoredJson& json) {
    if (!json.is_object()) detail::ThrowWrongType("an object", json);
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
