/*
 * Converts typed text into a QAValue of the kind a parameter asks for, and maps type names to
 * kinds and kinds to short suffixes. Text that does not convert as a whole gives nullopt rather
 * than a default value. Numbers and booleans ignore the whitespace around them; strings are kept
 * exactly as typed.
 */
#include "qa/arg_types.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace QAToolsPanel {

namespace {

// The result points into the caller's characters, so they must outlive it. The casts matter
// because isspace is undefined for negative char values.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

template <class T>
std::optional<T> Number(std::string_view text) {
  text = Trimmed(text);
  // from_chars takes no leading plus, so one is skipped here: "+5" gives 5, while "++5" is turned
  // down.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number out of range sets the error. Leftover characters fail the second test, so "12abc" is
  // no int, nor is "1.5", where parsing stops at the dot.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::optional<ArgTypes> ArgTypeFromTypeName(std::string_view typeName) {
  if (typeName == "String") return ArgTypes::String;
  if (typeName == "Single") return ArgTypes::Float;
  if (typeName == "Int32") return ArgTypes::Int;
  if (typeName == "Boolean") return ArgTypes::Bool;
  if (typeName == "Double") return ArgTypes::Double;
  return std::nullopt;
}

std::string_view ArgTypeSuffix(ArgTypes kind) {
  switch (kind) {
    case ArgTypes::Int:
      return "int";
    case ArgTypes::Float:
      return "float";
    case ArgTypes::Double:
      return "double";
    case ArgTypes::Bool:
      return "bool";
    case ArgTypes::String:
      return "string";
  }
  return "int";
}

std::optional<QAValue> ConvertText(const std::string& text, ArgTypes kind) {
  switch (kind) {
    case ArgTypes::Int:
      if (auto v = Number<int>(text)) return QAValue(*v);
      return std::nullopt;
    case ArgTypes::Float:
      if (auto v = Number<float>(text)) return QAValue(*v);
      return std::nullopt;
    case ArgTypes::Double:
      if (auto v = Number<double>(text)) return QAValue(*v);
      return std::nullopt;
    // Only the two words count, in any case; "1" or "yes" does not convert.
    case ArgTypes::Bool: {
      const std::string_view t = Trimmed(text);
      if (EqualsIgnoringCase(t, "true")) return QAValue(true);
      if (EqualsIgnoringCase(t, "false")) return QAValue(false);
      return std::nullopt;
    }
    case ArgTypes::String:
      return QAValue(text);
  }
  return std::nullopt;
}

}  // namespace QAToolsPanel
