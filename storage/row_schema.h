#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "storage/column_traits.h"

// A row type lists its columns, in declaration order, from a static Columns():
//
//   struct CreditsDAO {
//     std::string CreditId;
//     double Amount = 0;
//     static constexpr auto Columns() {
//       using namespace KorvixGames::Database;
//       return Table(PrimaryKey("CreditId", &CreditsDAO::CreditId),
//                    Column("Amount", &CreditsDAO::Amount));
//     }
//   };
//
// The table is named after the class's own name (no namespace, no enclosing class). Exactly one
// column is the primary key; column names are identifiers, unique regardless of case. All of
// this is checked when the row type is first used.
//
// NULL: a stored row is read whole or not at all. A NULL cell (also what SQLite gives the old rows
// when a column is added to a table) in a std::optional field reads as std::nullopt; in a
// ColumnDefaultOnNull column it leaves the field's default; in any other column it makes the row
// unreadable, and the mapper skips it with an error line naming its key. Strict is the default
// because a default can pay (a rate of 0, a level of 0 bought again): a row type declares
// ColumnDefaultOnNull only where the default pays nothing and loses nothing, such as a label. A
// date-time never can, since a default one is year 1 and every cycle since then would be owed.

namespace KorvixGames::Database {

template <typename T>
struct IsOptionalField : std::false_type {};
template <typename V>
struct IsOptionalField<std::optional<V>> : std::true_type {};

template <typename Row, typename Field, bool IsKey, bool NullReadsDefault = false>
struct ColumnDef {
  using RowType = Row;
  using FieldType = Field;
  static constexpr bool kPrimaryKey = IsKey;
  static constexpr bool kNullReadsDefault = NullReadsDefault;
  static constexpr bool kNullable = IsOptionalField<Field>::value;
  static_assert(sizeof(ColumnTraits<Field>) > 0, "unsupported column type");

  std::string_view name;
  Field Row::*member;
};

template <typename Row, typename Field>
constexpr ColumnDef<Row, Field, false> Column(std::string_view name, Field Row::*member) {
  return {name, member};
}

// A column whose NULL leaves the field's default (see above for when that is safe).
template <typename Row, typename Field>
constexpr ColumnDef<Row, Field, false, true> ColumnDefaultOnNull(std::string_view name, Field Row::*member) {
  static_assert(!std::is_same_v<Field, engine::DateTime>,
                "a NULL date-time never reads as a default; use std::optional<engine::DateTime>");
  static_assert(!IsOptionalField<Field>::value, "a std::optional field reads NULL as std::nullopt already");
  return {name, member};
}

template <typename Row, typename Field>
constexpr ColumnDef<Row, Field, true> PrimaryKey(std::string_view name, Field Row::*member) {
  return {name, member};
}

template <typename... Defs>
struct ColumnList {
  std::tuple<Defs...> columns;
};

template <typename... Defs>
constexpr ColumnList<Defs...> Table(Defs... defs) {
  return {std::tuple<Defs...>(defs...)};
}

namespace detail {

template <typename T>
constexpr std::string_view PrettyName() {
  return __PRETTY_FUNCTION__;
}

// The unqualified class name, taken from the compiler's spelling of the type.
template <typename T>
constexpr std::string_view ClassName() {
  constexpr std::string_view pretty = PrettyName<T>();
  constexpr std::size_t start = pretty.find("T = ") + 4;
  constexpr std::size_t end = pretty.find_first_of(";]", start);
  constexpr std::string_view full = pretty.substr(start, end - start);
  static_assert(full.find('<') == std::string_view::npos, "row types cannot be templates");
  constexpr std::size_t colon = full.rfind("::");
  return colon == std::string_view::npos ? full : full.substr(colon + 2);
}

constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool SameIdentifier(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

constexpr bool IsIdentifier(std::string_view name) {
  if (name.empty()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

template <typename... Defs>
constexpr bool ValidNames(const ColumnList<Defs...>& list) {
  std::string_view names[sizeof...(Defs) + 1];
  std::size_t n = 0;
  std::apply([&](const auto&... def) { ((names[n++] = def.name), ...); }, list.columns);
  for (std::size_t i = 0; i < sizeof...(Defs); ++i) {
    if (!IsIdentifier(names[i])) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (SameIdentifier(names[i], names[j])) return false;
  }
  return true;
}

template <typename... Defs>
constexpr std::size_t KeyCount(const ColumnList<Defs...>&) {
  return (std::size_t{0} + ... + (Defs::kPrimaryKey ? 1 : 0));
}

}  // namespace detail

// Everything the database layer knows about a row type.
template <typename T>
struct RowSchema {
  static constexpr auto kColumns = T::Columns();
  static constexpr std::string_view kTableName = detail::ClassName<T>();

  static_assert(std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>,
                "row types are default-constructible and copyable");
  static_assert(detail::IsIdentifier(kTableName), "row types need a plain class name");
  static_assert(detail::KeyCount(kColumns) == 1, "a row type marks exactly one primary key");
  static_assert(detail::ValidNames(kColumns), "column names must be unique identifiers");

  static constexpr std::size_t kColumnCount = std::tuple_size_v<decltype(kColumns.columns)>;

  // f(def) for every column in declaration order.
  template <typename F>
  static constexpr void ForEachColumn(F&& f) {
    std::apply([&](const auto&... def) { (f(def), ...); }, kColumns.columns);
  }

  // Calls f(def) for the primary key column.
  template <typename F>
  static constexpr void WithKey(F&& f) {
    ForEachColumn([&](const auto& def) {
      if constexpr (std::decay_t<decltype(def)>::kPrimaryKey) f(def);
    });
  }

  // The declared spelling of the column `name` (compared regardless of case), if T has it.
  static constexpr std::optional<std::string_view> FindColumn(std::string_view name) {
    std::optional<std::string_view> found;
    ForEachColumn([&](const auto& def) {
      if (!found && detail::SameIdentifier(def.name, name)) found = def.name;
    });
    return found;
  }
};

}  // namespace KorvixGames::Database
