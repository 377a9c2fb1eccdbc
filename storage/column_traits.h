#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/date_time.h"
#include "storage/sql_value.h"
#include "storage/sqlite_statement.h"

namespace KorvixGames::Database {

// The field types a row may hold. Each maps to a declared column type and to the SQLite value it
// is stored as; Read is only called for a non-NULL cell, ReadNull for a NULL one.

template <>
struct ColumnTraits<std::string> {
  static constexpr std::string_view kDeclaredType = "varchar";
  static SqlValue ToSql(const std::string& v) { return SqlValue(v); }
  static void Read(const SqliteStatement& s, int column, std::string& out) { out = s.ColumnText(column); }
  static void ReadNull(std::string&) {}
};

// Whole numbers and booleans (stored as 1 and 0).
template <typename V>
struct ColumnTraits<V, std::enable_if_t<std::is_integral_v<V>>> {
  static constexpr std::string_view kDeclaredType = "integer";
  static SqlValue ToSql(V v) { return SqlValue(static_cast<std::int64_t>(v)); }
  static void Read(const SqliteStatement& s, int column, V& out) {
    const std::int64_t raw = s.ColumnInt64(column);
    if constexpr (std::is_same_v<V, bool>) {
      out = raw != 0;
    } else {
      out = static_cast<V>(raw);
    }
  }
  static void ReadNull(V&) {}
};

// Enumerations are stored as their underlying number.
template <typename V>
struct ColumnTraits<V, std::enable_if_t<std::is_enum_v<V>>> {
  using Underlying = std::underlying_type_t<V>;
  static constexpr std::string_view kDeclaredType = "integer";
  static SqlValue ToSql(V v) { return SqlValue(static_cast<std::int64_t>(static_cast<Underlying>(v))); }
  static void Read(const SqliteStatement& s, int column, V& out) {
    out = static_cast<V>(static_cast<Underlying>(s.ColumnInt64(column)));
  }
  static void ReadNull(V&) {}
};

template <typename V>
struct ColumnTraits<V, std::enable_if_t<std::is_floating_point_v<V>>> {
  static constexpr std::string_view kDeclaredType = "float";
  static SqlValue ToSql(V v) { return SqlValue(static_cast<double>(v)); }
  static void Read(const SqliteStatement& s, int column, V& out) { out = static_cast<V>(s.ColumnDouble(column)); }
  static void ReadNull(V&) {}
};

// Text "yyyy-MM-dd HH:mm:ss" in UTC, whole seconds; read back as UTC. Text that is no such
// date-time fails the read.
template <>
struct ColumnTraits<engine::DateTime> {
  static constexpr std::string_view kDeclaredType = "datetime";
  static SqlValue ToSql(const engine::DateTime& v) { return SqlValue(v.ToDatabaseText()); }
  static void Read(const SqliteStatement& s, int column, engine::DateTime& out) {
    out = engine::DateTime::ParseDatabaseText(s.ColumnText(column));
  }
  static void ReadNull(engine::DateTime&) {}
};

// A nullable column: std::nullopt is stored as NULL and NULL reads back as std::nullopt.
template <typename V>
struct ColumnTraits<std::optional<V>> {
  static constexpr std::string_view kDeclaredType = ColumnTraits<V>::kDeclaredType;
  static SqlValue ToSql(const std::optional<V>& v) { return v ? ColumnTraits<V>::ToSql(*v) : SqlValue(); }
  static void Read(const SqliteStatement& s, int column, std::optional<V>& out) {
    ColumnTraits<V>::Read(s, column, out.emplace());
  }
  static void ReadNull(std::optional<V>& out) { out.reset(); }
};

}  // namespace KorvixGames::Database
