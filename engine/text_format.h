#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/culture_info.h"

namespace engine {

// A longer custom number pattern is a bad format: formats come from data, and each '%' in one
// adds two digits to show.
inline constexpr std::size_t kMaxCustomFormatLength = 256;

// One argument of Format. Text is held as a view, so an argument lives only for the call.
class FormatArg {
 public:
  enum class Kind { Signed, Unsigned, Double, Float, Text, Bool, Char };

  FormatArg() = default;
  FormatArg(bool value) : kind_(Kind::Bool), unsigned_(value ? 1 : 0) {}
  FormatArg(char value) : kind_(Kind::Char), char_(value) {}
  FormatArg(double value) : kind_(Kind::Double), double_(value) {}
  // Kept apart from double: a float shows 7 significant digits, a double 15.
  FormatArg(float value) : kind_(Kind::Float), double_(value) {}
  FormatArg(std::string_view value) : kind_(Kind::Text), text_(value) {}
  FormatArg(const std::string& value) : kind_(Kind::Text), text_(value) {}
  FormatArg(const char* value) : kind_(Kind::Text), text_(value ? value : "") {}
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  FormatArg(T value) {
    if constexpr (std::is_signed_v<T>) {
      kind_ = Kind::Signed;
      signed_ = value;
    } else {
      kind_ = Kind::Unsigned;
      unsigned_ = value;
    }
  }

  Kind ValueKind() const { return kind_; }
  std::int64_t AsSigned() const { return signed_; }
  std::uint64_t AsUnsigned() const { return unsigned_; }
  double AsDouble() const { return double_; }
  std::string_view AsText() const {
    return kind_ == Kind::Char ? std::string_view(&char_, 1) : text_;
  }

 private:
  Kind kind_ = Kind::Text;
  std::int64_t signed_ = 0;
  std::uint64_t unsigned_ = 0;
  double double_ = 0;
  std::string_view text_;
  char char_ = 0;
};

// Composite formatting: "{index[,alignment][:specifier]}" items replaced by their argument, "{{" and
// "}}" for literal braces. Format strings for numbers: D[n] (integers), F[n], N[n], G[n], or a custom
// pattern of 0 # . , % 'literal' \c with up to three ';' sections (positive;negative;zero), at
// most kMaxCustomFormatLength characters long.
// Text, bool ("True"/"False") and char arguments ignore the specifier. Midpoints round away from
// zero on the digits shown (doubles at 15 significant digits, floats at 7).
// A malformed format is logged as an error and returned as written.
std::string FormatList(const CultureInfo& culture, std::string_view format,
                       std::span<const FormatArg> args);

template <typename... Args>
std::string Format(const CultureInfo& culture, std::string_view format, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return FormatList(culture, format, list);
}

// With the invariant culture.
template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
  return Format(CultureInfo::Invariant(), format, args...);
}

}  // namespace engine
