/*
 * Collects the writes made on a thread while a scope is open and hands them over when the
 * outermost scope closes. Join stores each write with a completion source and returns its task at
 * once. The last destructor groups the held writes by database, and Submit turns each group into
 * one request whose outcome finishes every task of the group.
 */
#include "storage/one_request_scope.h"

#include <algorithm>
#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/completion_source.h"
#include "storage/async_database_request.h"
#include "storage/request_bodies.h"

namespace KorvixGames::Database {

namespace {

// One held write. The database is a raw pointer and the texts are views, so whatever they refer to
// must stay alive until the scope closes, and the error template until the request has run.
struct HeldWrite {
  IDatabase* database;
  std::string_view errorTemplate;
  std::string_view className;
  IDatabase::WriteWork work;
  engine::CompletionSource<void> done;
};

struct OpenScopes {
  int depth = 0;
  std::vector<HeldWrite> writes;
};

// Each thread has its own depth and list, so no lock is needed and a scope never catches another
// thread's writes.
thread_local OpenScopes open;

// One request for every write of `database`: one transaction, failed or retried as a whole. The
// error text names every table of the request.
void Submit(IDatabase& database, std::vector<HeldWrite> writes) {
  // `writes` must not be empty, since the first one supplies the starting template. Tables are
  // listed once each, in order of first write.
  std::vector<std::string_view> tables;
  std::string_view errorTemplate = writes.front().errorTemplate;
  std::vector<IDatabase::WriteWork> works;
  std::vector<engine::CompletionSource<void>> waiters;
  for (auto& write : writes) {
    if (std::find(tables.begin(), tables.end(), write.className) == tables.end()) tables.push_back(write.className);
    // Inserts mixed with deletes have no common template, so the save text stands for the whole
    // request.
    if (write.errorTemplate != errorTemplate) errorTemplate = RequestBodies::kSaveErrorTemplate;
    works.push_back(std::move(write.work));
    waiters.push_back(std::move(write.done));
  }
  std::string names;
  for (const auto table : tables) names += (names.empty() ? "" : ", ") + std::string(table);
  auto body = [works = std::move(works), names = std::move(names), errorTemplate](
                  DatabaseSession& session, bool lastAttempt, std::any&) {
    return RequestBodies::Write(session, lastAttempt, errorTemplate, names, [&] {
      for (const auto& work : works) work(session);
    });
  };
  // The works share one transaction, so every waiter gets the same outcome, even one whose own
  // write was fine.
  auto completion = [waiters = std::move(waiters)](AsyncDatabaseRequest& request) mutable {
    const std::exception_ptr error = request.Error();
    for (auto& waiter : waiters) {
      if (error) {
        waiter.SetException(error);
      } else {
        waiter.SetResult();
      }
    }
  };
  database.EnqueueRequest(std::make_shared<AsyncDatabaseRequest>(
      std::move(body), std::nullopt, std::move(completion), std::vector<std::string>(tables.begin(), tables.end())));
}

}  // namespace

OneRequestScope::OneRequestScope() { ++open.depth; }

OneRequestScope::~OneRequestScope() {
  // An inner scope only lowers the depth, for example from 2 to 1, and leaves its writes for the
  // outer one.
  if (--open.depth > 0) return;
  std::vector<HeldWrite> writes = std::move(open.writes);
  open.writes.clear();
  // Databases in the order of their first write; each gets its writes in the order made.
  while (!writes.empty()) {
    IDatabase* database = writes.front().database;
    // Stable, so order within a database survives: A1, B1, A2 becomes A1, A2, B1, and A's pair is
    // submitted first.
    const auto others = std::stable_partition(writes.begin(), writes.end(),
                                              [&](const HeldWrite& write) { return write.database == database; });
    std::vector<HeldWrite> mine(std::make_move_iterator(writes.begin()), std::make_move_iterator(others));
    writes.erase(writes.begin(), others);
    Submit(*database, std::move(mine));
  }
}

bool OneRequestScope::IsOpen() { return open.depth > 0; }

engine::Task<void> OneRequestScope::Join(IDatabase& database, std::string_view errorTemplate,
                                         std::string_view className, IDatabase::WriteWork work) {
  if (!IsOpen()) throw std::logic_error("OneRequestScope: no scope is open");
  HeldWrite write{&database, errorTemplate, className, std::move(work), {}};
  // Taken before the write is moved into the list, because `write.done` is moved from after that.
  engine::Task<void> task = write.done.Task();
  open.writes.push_back(std::move(write));
  return task;
}

}  // namespace KorvixGames::Database
