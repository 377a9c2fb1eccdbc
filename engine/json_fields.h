#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// A record read from JSON had a member of the wrong type, or failed a check.
class JsonRecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads records member by member: a missing member keeps its default, a member of the wrong
// type is an error naming the record and the member.
template <typename Json>
class JsonFields {
 public:
  JsonFields(const Json& object, std::string recordName) : object_(object), name_(std::move(recordName)) {
    if (!object_.is_object()) throw JsonRecordError(name_ + ": expected an object");
  }

  const std::string& RecordName() const { return name_; }
  bool Has(const char* member) const { return object_.contains(member) && !object_.at(member).is_null(); }
  const Json& At(const char* member) const { return object_.at(member); }

  template <typename T>
  void Read(const char* member, T& field) const {
    if (!Has(member)) return;
    const Json& value = object_.at(member);
    if constexpr (std::is_same_v<T, bool>) {
      Require(value.is_boolean(), member, "a boolean");
      field = value.template get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
      field = Integer<T>(value, name_ + "." + member);
    } else if constexpr (std::is_floating_point_v<T>) {
      Require(value.is_number(), member, "a number");
      const double number = value.template get<double>();
      // Checked before the conversion: a double beyond a float's range does not convert.
      Require(std::isfinite(number) && std::fabs(number) <= static_cast<double>(std::numeric_limits<T>::max()), member,
              "a finite number");
      field = static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, std::string>) {
      Require(value.is_string(), member, "a string");
      field = value.template get<std::string>();
    } else {
      static_assert(sizeof(T) == 0, "use ReadWith for this member type");
    }
  }

  // Reads an array member, each element through `readElement(elementJson, elementName)`.
  template <typename T, typename F>
  void ReadArray(const char* member, std::vector<T>& field, F&& readElement) const {
    if (!Has(member)) return;
    const Json& value = object_.at(member);
    Require(value.is_array(), member, "an array");
    field.clear();
    field.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      field.push_back(readElement(value[i], name_ + "." + member + "[" + std::to_string(i) + "]"));
    }
  }

  // `value` as a T, for the member or element called `name`. An integer beyond T's range is an
  // error, not wrapped (the library alone makes 4294967297 an int 1); so is a fraction.
  template <typename T>
  static T Integer(const Json& value, const std::string& name) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    if (!value.is_number_integer()) throw JsonRecordError(name + ": expected an integer");
    if (value.is_number_unsigned()) {
      if (const auto n = value.template get<std::uint64_t>(); std::in_range<T>(n)) return static_cast<T>(n);
    } else if (const auto n = value.template get<std::int64_t>(); std::in_range<T>(n)) {
      return static_cast<T>(n);
    }
    throw JsonRecordError(name + ": expected an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                          std::to_string(std::numeric_limits<T>::max()) + ", found " + value.dump());
  }

  [[noreturn]] void Fail(const char* member, const std::string& what) const {
    throw JsonRecordError(name_ + "." + member + ": " + what);
  }

 private:
  void Require(bool ok, const char* member, const char* expected) const {
    if (!ok) Fail(member, std::string("expected ") + expected);
  }

  const Json& object_;
  std::string name_;
};

template <typename Json>
JsonFields(const Json&, std::string) -> JsonFields<Json>;

}  // namespace engine
