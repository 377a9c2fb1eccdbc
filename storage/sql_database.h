#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

#include "storage/i_database.h"
#include "storage/save_health.h"
#include "storage/sqlite_connection.h"

namespace KorvixGames::Database {

// One open database file whose requests run on a worker thread of its own, one at a time and in
// the order they were queued. Every request of every database in the process runs under one
// lock, held for one attempt at a time: a busy database (another connection holds the file's
// lock) releases it while it backs off, so the others go on meanwhile. After the give-up time a
// busy request fails with the busy error.
//
// Closing: Dispose() and Shutdown() (and the last owner letting go) serve every queued request,
// then close the file and join the worker; quitting the application (the quit token) does the
// same on the worker's own time. Only Abandon() fails what is still queued.
//
// A write that fails is reported to the save health given at opening (its target is
// "<database>.<table>"). After a failure that says the file is damaged (SQLite's CORRUPT or
// NOTADB) the database refuses every later write, so a damaged file is never written over; reads
// still run. After a read-only failure the file is opened again before the next request, so
// writes recover once the file may be written again.
class SQLDatabase final : public IDatabase {
  struct PassKey {};

 public:
  static constexpr std::chrono::milliseconds kDefaultBusyGiveUp{5000};

  // Opens (creating it when missing) the file and starts the worker; adds the database to
  // DatabaseTools::INSTANCED_DATABASES. Throws SqliteError when the file cannot be opened.
  static std::shared_ptr<SQLDatabase> Open(std::string databaseName, std::string dbPath,
                                           std::shared_ptr<SaveHealth> saveHealth = nullptr);

  SQLDatabase(PassKey, std::string databaseName, std::string dbPath, std::shared_ptr<SaveHealth> saveHealth);
  ~SQLDatabase() override;

  void EnqueueRequest(std::shared_ptr<AsyncDatabaseRequest> request) override;
  // Serves every queued request, closes the file and joins the worker. Call from the main thread.
  void Dispose() override;
  // The same as Dispose.
  void Shutdown();
  // Lets the running request finish, fails every queued one ("was abandoned before the request
  // ran") and closes the file. For giving up on a file on purpose; nothing in the game does.
  void Abandon();

  const std::string& DatabaseName() const { return databaseName; }
  const std::string& DatabasePath() const { return dbPath; }
  const std::string& WorkThreadName() const { return workThreadName; }
  // False once the worker has closed the file; later requests fail at once.
  bool IsOpen() const;
  // True once Dispose, Shutdown or Abandon was called.
  bool IsDisposed() const;

  // How long a busy database is retried before the request fails.
  void SetBusyGiveUpTime(std::chrono::milliseconds time) { busyGiveUp.store(time.count()); }

  // Shared by every database: log each request's debug text when it succeeds.
  static inline std::atomic<bool> DebugMode{false};

  // For tests that step frames by hand: while held, no worker starts a request (one already
  // running finishes; Shutdown, Dispose and the quit still drain or stop).
  static void HoldRequests(bool hold);
  // Blocks until nothing is queued or running, the last request's completion included. Call
  // with requests not held. True when it had to wait.
  bool WaitUntilIdle() const;

 private:
  void WorkerLoop();
  void Serve(AsyncDatabaseRequest& request);
  // Runs the request's attempts; its error, or null when it succeeded.
  std::exception_ptr Attempt(AsyncDatabaseRequest& request);
  // What a failure says about the file: damaged, or open for reading only.
  void Learn(const std::exception_ptr& error);
  void Stop(bool abandon);

  const std::string dbPath;
  const std::string databaseName;
  std::string workThreadName;
  const std::shared_ptr<SaveHealth> saveHealth;
  // Used only by the worker once it runs; it closes the connection itself.
  std::unique_ptr<SqliteConnection> connection;
  std::vector<std::type_index> createdTables;
  // Worker only: why writes are refused (the file is damaged), and whether to open it again.
  std::optional<std::string> damage;
  bool reopen = false;
  std::atomic<std::chrono::milliseconds::rep> busyGiveUp{kDefaultBusyGiveUp.count()};

  mutable std::mutex queueMutex;
  std::condition_variable waitHandle;
  std::deque<std::shared_ptr<AsyncDatabaseRequest>> asyncDatabaseRequests;
  bool abandoned = false;
  bool draining = false;
  bool closed = false;
  bool serving = false;
  mutable std::condition_variable idleHandle;
  static inline std::atomic<bool> requestsHeld{false};

  std::stop_token quitToken;
  struct Waker {
    SQLDatabase* self;
    void operator()() const;
  };
  std::optional<std::stop_callback<Waker>> quitCallback;
  std::thread workThread;

  static std::mutex databaseWriteLocker;
};

}  // namespace KorvixGames::Database
