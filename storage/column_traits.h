#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/date_time.h"
#include "engine/number_text.h"
#include "storage/sql_value.h"
#include "storage/sqlite_cell.h"

namespace KorvixGames::Database {

// The field types a row may hold. Each maps to a declared column type and to the SQLite value it
// is stored as. Read is only called for a non-NULL cell (what NULL means is the column's rule,
// see row_schema.h) and throws std::invalid_argument for a value the field cannot hold: text in a
// number column, a number out of the field's range, a fraction for a whole number, a number that
// is not finite, text that is no date-time. The mapper then drops the row.

namespace detail {

[[noreturn]] inline void ThrowBadCell(const std::string& what) { throw std::invalid_argument(what); }

inline std::string_view StoredTypeName(StoredType type) {
  switch (type) {
    case StoredType::Integer:
      return "a whole number";
    case StoredType::Real:
      return "a real number";
    case StoredType::Text:
      return "text";
    case StoredType::Blob:
      return "a blob";
    case StoredType::Null:
      break;
  }
  return "NULL";
}

// A whole number that fits V; a real number counts when it is whole and in range.
template <typename V>
V ReadWholeNumber(const SqliteCell& cell) {
  const StoredType type = cell.Type();
  if (type == StoredType::Integer) {
    const std::int64_t raw = cell.Int64();
    if (std::in_range<V>(raw)) return static_cast<V>(raw);
    ThrowBadCell(std::to_string(raw) + " is out of range");
  }
  if (type == StoredType::Real) {
    const double raw = cell.Double();
    // The bounds are exact powers of two, so the comparisons are exact too.
    const double low = static_cast<double>(std::numeric_limits<V>::min());
    const double high = std::ldexp(1.0, std::numeric_limits<V>::digits);
    if (std::isfinite(raw) && std::trunc(raw) == raw && raw >= low && raw < high) return static_cast<V>(raw);
    ThrowBadCell(engine::DoubleToText(raw) + " is not a whole number in range");
  }
  ThrowBadCell("holds " + std::string(StoredTypeName(type)) + ", not a whole number");
}

}  // namespace detail

template <>
struct ColumnTraits<std::string> {
  static constexpr std::string_view kDeclaredType = "varchar";
  static SqlValue ToSql(const std::string& v) { return SqlValue(v); }
  static void Read(const SqliteCell& cell, std::string& out) { out = cell.Text(); }
};

// Whole numbers and booleans (stored as 1 and 0; any other whole number reads as true).
template <typename V>
struct ColumnTraits<V, std::enable_if_t<std::is_integral_v<V>>> {
  static constexpr std::string_view kDeclaredType = "integer";
  static SqlValue ToSql(V v) { return SqlValue(static_cast<std::int64_t>(v)); }
  static void Read(const SqliteCell& cell, V& out) {
    if constexpr (std::is_same_v<V, bool>) {
      out = detail::ReadWholeNumber<std::int64_t>(cell) != 0;
    } else {
      out = detail::ReadWholeNumber<V>(cell);
    }
  }
};

// Enumerations are stored as their underlying number.
template <typename V>
struct ColumnTraits<V, std::enable_if_t<std::is_enum_v<V>>> {
  using Underlying = std::underlying_type_t<V>;
  static constexpr std::string_view kDeclaredType = "integer";
  static SqlValue ToSql(V v) { return SqlValue(static_cast<std::int64_t>(static_cast<Underlying>(v))); }
  static void Read(const SqliteCell& cell, V& out) {
    out = static_cast<V>(detail::ReadWholeNumber<Underlying>(cell));
  }
};

// Finite numbers only: the game never stores an infinity on purpose, and one read back as money
// or a rate would never end.
template <typename V>
struct ColumnTraits<V, std::enable_if_t<std::is_floating_point_v<V>>> {
  static constexpr std::string_view kDeclaredType = "float";
  static SqlValue ToSql(V v) { return SqlValue(static_cast<double>(v)); }
  static void Read(const SqliteCell& cell, V& out) {
    const StoredType type = cell.Type();
    if (type != StoredType::Integer && type != StoredType::Real)
      detail::ThrowBadCell("holds " + std::string(detail::StoredTypeName(type)) + ", not a number");
    const double raw = cell.Double();
    if (!std::isfinite(raw) || std::fabs(raw) > static_cast<double>(std::numeric_limits<V>::max()))
      detail::ThrowBadCell(engine::DoubleToText(raw) + " is not a finite number in range");
    out = static_cast<V>(raw);
  }
};

// Text "yyyy-MM-dd HH:mm:ss" in UTC, whole seconds; read back as UTC. Text that is no such
// date-time fails the read.
template <>
struct ColumnTraits<engine::DateTime> {
  static constexpr std::string_view kDeclaredType = "datetime";
  static SqlValue ToSql(const engine::DateTime& v) { return SqlValue(v.ToDatabaseText()); }
  static void Read(const SqliteCell& cell, engine::DateTime& out) {
    out = engine::DateTime::ParseDatabaseText(cell.Text());
  }
};

// A nullable column: std::nullopt is stored as NULL and NULL reads back as std::nullopt.
template <typename V>
struct ColumnTraits<std::optional<V>> {
  static constexpr std::string_view kDeclaredType = ColumnTraits<V>::kDeclaredType;
  static SqlValue ToSql(const std::optional<V>& v) { return v ? ColumnTraits<V>::ToSql(*v) : SqlValue(); }
  static void Read(const SqliteCell& cell, std::optional<V>& out) {
    ColumnTraits<V>::Read(cell, out.emplace());
  }
};

}  // namespace KorvixGames::Database
