#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace QAToolsPanel {

enum class ArgTypes { Int = 0, Float = 1, Double = 2, Bool = 3, String = 4 };

// A declared argument or a converted typed text.
using QAValue = std::variant<int, float, double, bool, std::string>;

// The kind of a parameter by its type name ("String", "Single", "Int32", "Boolean", "Double");
// none for any other name.
std::optional<ArgTypes> ArgTypeFromTypeName(std::string_view typeName);
std::string_view ArgTypeSuffix(ArgTypes kind);  // "int", "float", ...

// Converts one typed text by its kind; none when it does not convert.
std::optional<QAValue> ConvertText(const std::string& text, ArgTypes kind);

// How a command parameter of type T is named and read from a QAValue. Without reflection, each
// type a command may take specialises this; an unspecialised type is "unsupported": its name is
// the one given by QAArgName and no value converts to it.
template <class T>
struct ArgTraits {
  static constexpr std::string_view kTypeName = "Unknown";
  static std::optional<T> From(const QAValue&) { return std::nullopt; }
};

template <>
struct ArgTraits<int> {
  static constexpr std::string_view kTypeName = "Int32";
  static std::optional<int> From(const QAValue& v) {
    if (const int* i = std::get_if<int>(&v)) return *i;
    return std::nullopt;
  }
};

template <>
struct ArgTraits<float> {
  static constexpr std::string_view kTypeName = "Single";
  static std::optional<float> From(const QAValue& v) {
    if (const float* f = std::get_if<float>(&v)) return *f;
    if (const double* d = std::get_if<double>(&v)) return static_cast<float>(*d);
    if (const int* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    return std::nullopt;
  }
};

template <>
struct ArgTraits<double> {
  static constexpr std::string_view kTypeName = "Double";
  static std::optional<double> From(const QAValue& v) {
    if (const double* d = std::get_if<double>(&v)) return *d;
    if (const float* f = std::get_if<float>(&v)) return *f;
    if (const int* i = std::get_if<int>(&v)) return *i;
    return std::nullopt;
  }
};

template <>
struct ArgTraits<bool> {
  static constexpr std::string_view kTypeName = "Boolean";
  static std::optional<bool> From(const QAValue& v) {
    if (const bool* b = std::get_if<bool>(&v)) return *b;
    return std::nullopt;
  }
};

template <>
struct ArgTraits<std::string> {
  static constexpr std::string_view kTypeName = "String";
  static std::optional<std::string> From(const QAValue& v) {
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    return std::nullopt;
  }
};

// An enumeration read by member name, for types that give EnumArgNames (see qa_commands).
template <class E, class Names>
struct EnumArgTraits {
  static constexpr std::string_view kTypeName = Names::kTypeName;
  static std::optional<E> From(const QAValue& v) {
    if (const std::string* s = std::get_if<std::string>(&v)) return Names::Parse(*s);
    return std::nullopt;
  }
};

}  // namespace QAToolsPanel
