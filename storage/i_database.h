#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/completion_source.h"
#include "engine/task.h"
#include "storage/async_database_request.h"
#include "storage/database_exception.h"
#include "storage/request_bodies.h"
#include "storage/row_schema.h"
#include "storage/sql_value.h"
#include "storage/table_mapper.h"

namespace KorvixGames::Database {

namespace detail {

template <typename T>
struct RowsOf {
  using Row = T;
  static std::vector<T> Take(T&& obj) {
    std::vector<T> rows;
    rows.push_back(std::move(obj));
    return rows;
  }
};

template <typename T>
struct RowsOf<std::vector<T>> {
  using Row = T;
  static std::vector<T> Take(std::vector<T>&& rows) { return std::move(rows); }
};

}  // namespace detail

// A database whose requests are served one at a time, in the order they were made, away from
// the main thread. Every request returns a task that completes on the main thread; a request that
// fails fails every waiter of its task with the error, and a caller that does not wait loses
// nothing but the outcome (failed writes are logged by the database itself and reported to its
// save health, if it has one).
//
// Tables are made from the row types on first use (see row_schema.h); table and column names in
// the SQL come from row types only, values are always bound.
class IDatabase {
 public:
  // The work of one write, run inside the transaction of its request.
  using WriteWork = std::function<void(DatabaseSession& session)>;

  virtual ~IDatabase() = default;

  // Queues one request; it finishes (succeeded or failed) exactly once.
  virtual void EnqueueRequest(std::shared_ptr<AsyncDatabaseRequest> request) = 0;
  // Serves what is queued, then closes the file; later requests fail at once.
  virtual void Dispose() = 0;

  // Insert or replace `obj` by its primary key, or each row of a std::vector in turn, in one
  // transaction. The rows are copied now: changing them afterwards does not change what is
  // written. Inside a OneRequestScope the write joins the scope's request. Fails with "Failed to
  // save of type {0} with error {1}".
  template <typename T>
  engine::Task<void> InsertData(T obj) {
    using Row = typename detail::RowsOf<T>::Row;
    return SubmitWrite(RequestBodies::kSaveErrorTemplate, RowSchema<Row>::kTableName,
                       [rows = detail::RowsOf<T>::Take(std::move(obj))](DatabaseSession& session) {
                         session.EnsureTable<Row>();
                         TableMapper<Row>::Insert(session.Connection(), rows);
                       });
  }

  // Deletes `obj` by its primary key, or each row of a std::vector, in one transaction (or as
  // part of the open OneRequestScope's request). Fails with "Failed to delete object of type {0}
  // with error {1}".
  template <typename T>
  engine::Task<void> DeleteData(T obj) {
    using Row = typename detail::RowsOf<T>::Row;
    return SubmitWrite(RequestBodies::kDeleteErrorTemplate, RowSchema<Row>::kTableName,
                       [rows = detail::RowsOf<T>::Take(std::move(obj))](DatabaseSession& session) {
                         session.EnsureTable<Row>();
                         TableMapper<Row>::Delete(session.Connection(), rows);
                       });
  }

  // Every row of T's table, in no particular order.
  template <typename T>
  engine::Task<std::vector<T>> GetTable() {
    auto body = [](DatabaseSession& session, bool lastAttempt, std::any& result) {
      return RequestBodies::Read(session, lastAttempt, std::nullopt, [&] {
        session.EnsureTable<T>();
        result = TableMapper<T>::SelectAll(session.Connection());
      });
    };
    return Submit<std::vector<T>>(std::move(body),
                                  "Getting table of type " + std::string(RowSchema<T>::kTableName) + " async",
                                  TakeResult<std::vector<T>>);
  }

  // Runs `query` with its positional "?" arguments and maps each result row to T by column name.
  // On an error, `errorTemplate` is logged with {0} = the error's message.
  template <typename T>
  engine::Task<std::vector<T>> ReadQuery(std::string query, std::string errorTemplate, std::vector<SqlValue> args = {}) {
    std::string debugText =
        "Reading Query " + query + " to get list of type " + std::string(RowSchema<T>::kTableName) + " async";
    auto body = [query = std::move(query), errorTemplate = std::optional<std::string>(std::move(errorTemplate)),
                 args = std::move(args)](DatabaseSession& session, bool lastAttempt, std::any& result) {
      return RequestBodies::Read(session, lastAttempt, errorTemplate, [&] {
        session.EnsureTable<T>();
        result = TableMapper<T>::Query(session.Connection(), query, args);
      });
    };
    return Submit<std::vector<T>>(std::move(body), std::move(debugText), TakeResult<std::vector<T>>);
  }

  // The first row whose column `key` equals `value`, or nullopt when there is none. `key` must be
  // a column of T; anything else fails the task without touching the database.
  template <typename T>
  engine::Task<std::optional<T>> GetObjectOrDefault(std::string key, SqlValue value) {
    const auto column = RowSchema<T>::FindColumn(key);
    if (!column) {
      return engine::Task<std::optional<T>>::FromException(std::make_exception_ptr(DatabaseException(
          "GetObjectOrDefault: " + std::string(RowSchema<T>::kTableName) + " has no column named \"" + key + "\"")));
    }
    std::string query = "SELECT * FROM " + TableMapper<T>::Quote(RowSchema<T>::kTableName) + " WHERE " +
                        TableMapper<T>::Quote(*column) + " = ?";
    std::string debugText =
        "Reading Query " + query + " to get list of type " + std::string(RowSchema<T>::kTableName) + " async";
    auto body = [query = std::move(query), value = std::move(value)](DatabaseSession& session, bool lastAttempt,
                                                                     std::any& result) {
      return RequestBodies::Read(session, lastAttempt, std::string("{0}"), [&] {
        session.EnsureTable<T>();
        result = TableMapper<T>::Query(session.Connection(), query, {value});
      });
    };
    return Submit<std::optional<T>>(std::move(body), std::move(debugText), [](std::any& result) {
      auto rows = std::any_cast<std::vector<T>>(std::move(result));
      return rows.empty() ? std::optional<T>() : std::optional<T>(std::move(rows.front()));
    });
  }

 private:
  // A request of its own, or a part of the open OneRequestScope's request.
  engine::Task<void> SubmitWrite(std::string_view errorTemplate, std::string_view className, WriteWork work);

  template <typename R>
  static R TakeResult(std::any& result) {
    return std::any_cast<R>(std::move(result));
  }

  // Queues `body` and returns the task that its outcome finishes; `convert` turns the request's
  // result into the task's value on the worker, before the waiters are resumed.
  template <typename R, typename Convert>
  engine::Task<R> Submit(AsyncDatabaseRequest::Body body, std::optional<std::string> debugText, Convert convert,
                         std::optional<std::string_view> writesTable = std::nullopt) {
    engine::CompletionSource<R> source;
    auto completion = [source, convert](AsyncDatabaseRequest& request) mutable {
      if (auto error = request.Error()) {
        source.SetException(error);
        return;
      }
      if constexpr (std::is_void_v<R>) {
        (void)convert;  // nothing to convert
        source.SetResult();
      } else {
        try {
          source.SetResult(convert(request.result));
        } catch (...) {
          source.SetException(std::current_exception());
        }
      }
    };
    auto task = source.Task();
    std::vector<std::string> writes;
    if (writesTable) writes.emplace_back(*writesTable);
    EnqueueRequest(std::make_shared<AsyncDatabaseRequest>(std::move(body), std::move(debugText), std::move(completion),
                                                          std::move(writes)));
    return task;
  }
};

}  // namespace KorvixGames::Database
