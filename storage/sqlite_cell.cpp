/*
 * Maps one SQLite value to its storage class and reads it as integer, real or text, with SQLite
 * converting where the stored type differs.
 */
#include "storage/sqlite_cell.h"

#include <sqlite3.h>

namespace KorvixGames::Database {

StoredType SqliteCell::Type() const {
  switch (sqlite3_value_type(value_)) {
    case SQLITE_INTEGER:
      return StoredType::Integer;
    case SQLITE_FLOAT:
      return StoredType::Real;
    case SQLITE_TEXT:
      return StoredType::Text;
    case SQLITE_BLOB:
      return StoredType::Blob;
    default:
      return StoredType::Null;
  }
}

std::int64_t SqliteCell::Int64() const { return sqlite3_value_int64(value_); }

double SqliteCell::Double() const { return sqlite3_value_double(value_); }

std::string SqliteCell::Text() const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value_));
  // Taken after the text call, which may convert to UTF-8; the byte count keeps embedded zeros,
  // and NULL gives an empty string.
  const int size = sqlite3_value_bytes(value_);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace KorvixGames::Database
