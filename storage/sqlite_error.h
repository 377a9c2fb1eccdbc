#pragma once

#include <stdexcept>
#include <string>

namespace KorvixGames::Database {

// An error reported by SQLite, with its (extended) result code.
class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}

  int Code() const { return code_; }
  int PrimaryCode() const { return code_ & 0xff; }
  // The database (or a table in it) is locked by another connection.
  bool IsBusy() const { return PrimaryCode() == 5; }

 private:
  int code_;
};

}  // namespace KorvixGames::Database
