#pragma once

#include <cstdint>
#include <string>

struct sqlite3_value;

namespace KorvixGames::Database {

// SQLite's storage class of one result cell.
enum class StoredType { Integer, Real, Text, Blob, Null };

// One cell of the current result row, fetched from its statement once; reading it again (its type,
// then its value) costs no further call on the statement. Valid until the statement steps or
// resets; used only on the thread that steps it.
class SqliteCell {
 public:
  explicit SqliteCell(sqlite3_value* value) : value_(value) {}

  StoredType Type() const;
  bool IsNull() const { return Type() == StoredType::Null; }
  std::int64_t Int64() const;
  double Double() const;
  std::string Text() const;

 private:
  sqlite3_value* value_;
};

}  // namespace KorvixGames::Database
