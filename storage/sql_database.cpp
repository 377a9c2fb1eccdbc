#include "storage/sql_database.h"

#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "engine/log.h"
#include "foundation/threading_utility.h"
#include "storage/crash_report_log.h"
#include "storage/database_exception.h"
#include "storage/database_session.h"
#include "storage/database_tools.h"
#include "storage/sqlite_error.h"

namespace KorvixGames::Database {

std::mutex SQLDatabase::databaseWriteLocker;

namespace {

std::string NewGuidText() {
  std::random_device device;
  std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
  std::uint64_t hi = random();
  std::uint64_t lo = random();
  hi = (hi & 0xffffffffffff0fffULL) | 0x0000000000004000ULL;  // version 4
  lo = (lo & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;  // variant 1
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                static_cast<unsigned>((hi >> 16) & 0xffff), static_cast<unsigned>(hi & 0xffff),
                static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xffffffffffffULL));
  return text;
}

void FailWith(AsyncDatabaseRequest& request, const std::string& message) {
  auto error = std::make_exception_ptr(DatabaseException(message));
  CrashReportLog::Write(message);
  request.Fail(error);
}

constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;
// The worker backs off by itself, outside the process-wide lock; SQLite's own wait would hold it.
constexpr int kWorkerBusyTimeoutMs = 0;

// The SQLite error in `error` or nested in it, if any.
std::optional<SqliteError> FindSqliteError(const std::exception_ptr& error) {
  if (!error) return std::nullopt;
  try {
    std::rethrow_exception(error);
  } catch (const SqliteError& sqlite) {
    return sqlite;
  } catch (const std::exception& outer) {
    try {
      std::rethrow_if_nested(outer);
    } catch (...) {
      return FindSqliteError(std::current_exception());
    }
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace

std::shared_ptr<SQLDatabase> SQLDatabase::Open(std::string databaseName, std::string dbPath,
                                              std::shared_ptr<SaveHealth> saveHealth) {
  auto database =
      std::make_shared<SQLDatabase>(PassKey{}, std::move(databaseName), std::move(dbPath), std::move(saveHealth));
  DatabaseTools::INSTANCED_DATABASES.push_back(database);
  return database;
}

SQLDatabase::SQLDatabase(PassKey, std::string name, std::string path, std::shared_ptr<SaveHealth> health)
    : dbPath(std::move(path)), databaseName(std::move(name)), workThreadName(NewGuidText()), saveHealth(std::move(health)) {
  connection = std::make_unique<SqliteConnection>(dbPath, kWorkerBusyTimeoutMs);
  quitToken = ThreadingUtility::QuitToken();
  workThread = std::thread([this] { WorkerLoop(); });
  // The callback runs at once when the application has already quit.
  quitCallback.emplace(quitToken, Waker{this});
}

SQLDatabase::~SQLDatabase() { Dispose(); }

void SQLDatabase::Waker::operator()() const {
  { std::lock_guard lock(self->queueMutex); }
  self->waitHandle.notify_all();
}

bool SQLDatabase::IsOpen() const {
  std::lock_guard lock(queueMutex);
  return !closed;
}

bool SQLDatabase::IsDisposed() const {
  std::lock_guard lock(queueMutex);
  return abandoned || draining;
}

void SQLDatabase::EnqueueRequest(std::shared_ptr<AsyncDatabaseRequest> request) {
  bool queued = false;
  {
    std::lock_guard lock(queueMutex);
    if (!closed && !abandoned) {
      asyncDatabaseRequests.push_back(std::move(request));
      queued = true;
    }
  }
  // Woken after the lock is let go, so the worker does not wake only to wait for it.
  if (queued) {
    waitHandle.notify_one();
    return;
  }
  FailWith(*request, "Database " + databaseName + " is closed; the request was not run");
}

void SQLDatabase::HoldRequests(bool hold) {
  requestsHeld.store(hold);
  if (hold) return;
  for (const auto& entry : DatabaseTools::INSTANCED_DATABASES)
    if (auto database = entry.lock()) Waker{database.get()}();
}

bool SQLDatabase::WaitUntilIdle() const {
  std::unique_lock lock(queueMutex);
  const auto idle = [&] { return !serving && (closed || asyncDatabaseRequests.empty()); };
  if (idle()) return false;
  idleHandle.wait(lock, idle);
  return true;
}

void SQLDatabase::Dispose() { Stop(false); }

void SQLDatabase::Shutdown() { Stop(false); }

void SQLDatabase::Abandon() { Stop(true); }

void SQLDatabase::Stop(bool abandon) {
  {
    std::lock_guard lock(queueMutex);
    (abandon ? abandoned : draining) = true;
  }
  waitHandle.notify_all();
  if (workThread.joinable()) {
    // The last owner may let go on the worker itself (inside a completion); it ends on its own.
    if (workThread.get_id() == std::this_thread::get_id()) {
      workThread.detach();
    } else {
      workThread.join();
    }
  }
  // No more wake-ups once the worker is gone.
  quitCallback.reset();
}

void SQLDatabase::WorkerLoop() {
  pthread_setname_np(pthread_self(), workThreadName.substr(0, 15).c_str());
  for (;;) {
    std::shared_ptr<AsyncDatabaseRequest> request;
    {
      std::unique_lock lock(queueMutex);
      waitHandle.wait(lock, [&] {
        return abandoned || draining || quitToken.stop_requested() ||
               (!asyncDatabaseRequests.empty() && !requestsHeld.load());
      });
      // Abandoning stops after the running request; everything else drains the queue first.
      if (abandoned || asyncDatabaseRequests.empty()) break;
      request = std::move(asyncDatabaseRequests.front());
      asyncDatabaseRequests.pop_front();
      serving = true;
    }
    Serve(*request);
    {
      std::lock_guard lock(queueMutex);
      serving = false;
    }
    idleHandle.notify_all();
  }

  std::deque<std::shared_ptr<AsyncDatabaseRequest>> dropped;
  {
    std::lock_guard lock(queueMutex);
    closed = true;
    serving = !asyncDatabaseRequests.empty();
    dropped.swap(asyncDatabaseRequests);
  }
  for (auto& request : dropped)
    FailWith(*request, "Database " + databaseName + " was abandoned before the request ran");
  {
    std::lock_guard lock(queueMutex);
    serving = false;
  }
  idleHandle.notify_all();
  // Closed here, by the worker, so a running request never loses its connection.
  connection.reset();
}

void SQLDatabase::Serve(AsyncDatabaseRequest& request) {
  std::exception_ptr error;
  if (!request.writes.empty() && damage) {
    error = std::make_exception_ptr(DatabaseException(*damage));
    CrashReportLog::Write(*damage);
  } else {
    error = Attempt(request);
    Learn(error);
  }
  if (saveHealth) {
    for (const auto& table : request.writes) saveHealth->ReportWrite(databaseName + "." + table, error);
  }
  if (error) {
    request.Fail(error);
    return;
  }
  if (DebugMode.load() && request.debugInfo) engine::Log::Info(*request.debugInfo);
  request.Succeed();
}

std::exception_ptr SQLDatabase::Attempt(AsyncDatabaseRequest& request) {
  // Only a write needs the file writable; reopening for a read would just find it read-only again.
  if (reopen && !request.writes.empty()) {
    try {
      auto fresh = std::make_unique<SqliteConnection>(dbPath, kWorkerBusyTimeoutMs);
      connection = std::move(fresh);
      reopen = false;
    } catch (...) {
      const std::exception_ptr error = std::current_exception();
      CrashReportLog::Write(CrashReportLog::Describe(error));
      return error;
    }
  }
  DatabaseSession session(*connection, createdTables);
  const auto giveUp = std::chrono::milliseconds(busyGiveUp.load());
  const auto start = std::chrono::steady_clock::now();
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    const bool lastAttempt = std::chrono::steady_clock::now() - start >= giveUp;
    bool done = false;
    {
      // Held for one attempt only: a back-off below never keeps the other databases waiting.
      std::lock_guard writeLock(databaseWriteLocker);
      try {
        done = request.request(session, lastAttempt, request.result);
      } catch (...) {
        session.Rollback();
        const std::exception_ptr error = std::current_exception();
        CrashReportLog::Write(CrashReportLog::Describe(error));
        return error;
      }
      // Whatever a request left open is not committed: it either finished or will start over.
      session.Rollback();
    }
    if (done) return nullptr;
    if (lastAttempt) {
      const std::string message = "Database " + databaseName + " stayed busy; the request was given up";
      CrashReportLog::Write(message);
      return std::make_exception_ptr(DatabaseException(message));
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

void SQLDatabase::Learn(const std::exception_ptr& error) {
  const std::optional<SqliteError> cause = FindSqliteError(error);
  if (!cause) return;
  switch (cause->PrimaryCode()) {
    case kSqliteCorrupt:
    case kSqliteNotADatabase:
      damage = "The database " + databaseName + " is damaged (" + cause->what() +
               "); nothing more is written to it, so the file stays as it is";
      // Also what a read would write (a table made, a column added) is refused from now on.
      try {
        connection->Execute("pragma query_only = 1");
      } catch (const std::exception&) {
        // Writes are refused before they reach the connection anyway.
      }
      break;
    case kSqliteReadOnly:
      reopen = true;
      break;
    default:
      break;
  }
}

}  // namespace KorvixGames::Database
