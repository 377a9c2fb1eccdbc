#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

namespace KorvixGames::Database {

// How a C++ field type maps to a column; the specialisations live in column_traits.h.
template <typename V, typename Enable = void>
struct ColumnTraits;

// One SQLite value: NULL, integer, real or text. Positional query arguments are built from
// these, so values always reach SQLite bound, never spliced into the SQL text.
class SqlValue {
 public:
  using Storage = std::variant<std::monostate, std::int64_t, double, std::string>;

  SqlValue() = default;
  SqlValue(std::nullptr_t) {}
  SqlValue(std::int64_t v) : value_(v) {}
  SqlValue(double v) : value_(v) {}
  SqlValue(std::string v) : value_(std::move(v)) {}
  SqlValue(const char* v) : value_(std::string(v)) {}
  // Every other column type (integers, bool, enums, float, DateTime, optionals) converts the way
  // it is stored; include column_traits.h where such values are built.
  template <typename V>
    requires(!std::is_same_v<std::decay_t<V>, SqlValue>)
  SqlValue(const V& v) : SqlValue(ColumnTraits<V>::ToSql(v)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
  const Storage& Value() const { return value_; }

  friend bool operator==(const SqlValue&, const SqlValue&) = default;

 private:
  Storage value_;
};

}  // namespace KorvixGames::Database
