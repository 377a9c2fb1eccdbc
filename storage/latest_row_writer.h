#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "storage/async_database_request.h"
#include "storage/i_database.h"
#include "storage/one_request_scope.h"
#include "storage/request_bodies.h"
#include "storage/row_schema.h"
#include "storage/table_mapper.h"

namespace KorvixGames::Database {

// Inserts or replaces rows that may change every frame (a counter bumped by each collection)
// faster than a file can take their writes: a key has at most one request queued, and a value
// given while it waits replaces what it will write, so the queue stays short whatever the frame
// rate and the newest value is always on its way. Inside a OneRequestScope a write joins the
// scope as InsertData does, superseding the one waiting. Main thread only, like the database.
template <typename Row>
class LatestRowWriter {
 public:
  explicit LatestRowWriter(std::shared_ptr<IDatabase> database)
      : database(std::move(database)), waiting(std::make_shared<Waiting>()) {
    if (!this->database) throw std::invalid_argument("LatestRowWriter: the database can not be null");
  }

  void Write(const std::string& key, Row row) {
    if (OneRequestScope::IsOpen()) {
      // The scope's request is queued after the waiting one, which now has nothing to write.
      {
        std::lock_guard lock(waiting->mutex);
        waiting->rows.erase(key);
      }
      // Not awaited: the database logs a failed write.
      static_cast<void>(database->InsertData(std::move(row)));
      return;
    }
    std::uint64_t ticket = 0;
    {
      std::lock_guard lock(waiting->mutex);
      if (const auto found = waiting->rows.find(key); found != waiting->rows.end()) {
        found->second.row = std::move(row);
        return;
      }
      ticket = ++waiting->lastTicket;
      waiting->rows.emplace(key, Entry{std::move(row), ticket});
    }
    auto body = [waiting = waiting, key, ticket](DatabaseSession& session, bool lastAttempt, std::any&) {
      std::optional<Row> row = waiting->Take(key, ticket);
      // Superseded by a write of a scope, which is queued after this one.
      if (!row) return true;
      const bool done = RequestBodies::Write(session, lastAttempt, RequestBodies::kSaveErrorTemplate,
                                             RowSchema<Row>::kTableName, [&] {
                                               session.EnsureTable<Row>();
                                               TableMapper<Row>::Insert(session.Connection(), {*row});
                                             });
      // A busy file runs this again: the value goes back unless a newer request holds the key.
      if (!done) waiting->PutBack(key, ticket, std::move(*row));
      return done;
    };
    database->EnqueueRequest(std::make_shared<AsyncDatabaseRequest>(
        std::move(body), std::nullopt, AsyncDatabaseRequest::Completion{},
        std::vector<std::string>{std::string(RowSchema<Row>::kTableName)}));
  }

 private:
  // The value a queued request will write, and which request that is: a request queued before a
  // scope's write must not take a value given after it.
  struct Entry {
    Row row;
    std::uint64_t ticket;
  };
  // Shared with the queued requests, which run on the database's worker.
  struct Waiting {
    std::mutex mutex;
    std::map<std::string, Entry> rows;
    std::uint64_t lastTicket = 0;

    std::optional<Row> Take(const std::string& key, std::uint64_t ticket) {
      std::lock_guard lock(mutex);
      const auto found = rows.find(key);
      if (found == rows.end() || found->second.ticket != ticket) return std::nullopt;
      Row row = std::move(found->second.row);
      rows.erase(found);
      return row;
    }
    void PutBack(const std::string& key, std::uint64_t ticket, Row row) {
      std::lock_guard lock(mutex);
      rows.try_emplace(key, Entry{std::move(row), ticket});
    }
  };

  std::shared_ptr<IDatabase> database;
  std::shared_ptr<Waiting> waiting;
};

}  // namespace KorvixGames::Database
