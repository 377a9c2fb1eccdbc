#pragma once

#include <stdexcept>

namespace KorvixGames::Database {

// A failure of the database layer: a request that failed (wrapping the SQLite error, when there
// is one, as a nested exception), access before migration, a database that could not be opened.
class DatabaseException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace KorvixGames::Database
