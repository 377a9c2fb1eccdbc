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
#include "storage/sqlite_connection.h"

namespace KorvixGames::Database {

// One open database file whose requests run on a worker thread of its own, one at a time and in
// the order they were queued. Every request of every database in the process runs under one
// lock, held for the whole request including its busy retries.
//
// A busy database (another connection holds the lock) is retried with a short back-off; after
// the give-up time the request fails with the busy error. Quitting the application (the quit
// token) drains the queue and closes the file; Shutdown() does the same and waits for it;
// Dispose() fails whatever is still queued and closes the file once the running request ends.
class SQLDatabase final : public IDatabase {
  struct PassKey {};

 public:
  static constexpr std::chrono::milliseconds kDefaultBusyGiveUp{5000};

  // Opens (creating it when missing) the file and starts the worker; adds the database to
  // DatabaseTools::INSTANCED_DATABASES. Throws SqliteError when the file cannot be opened.
  static std::shared_ptr<SQLDatabase> Open(std::string databaseName, std::string dbPath);

  SQLDatabase(PassKey, std::string databaseName, std::string dbPath);
  ~SQLDatabase() override;

  void EnqueueRequest(std::shared_ptr<AsyncDatabaseRequest> request) override;
  void Dispose() override;
  // Serves every queued request, closes the file and joins the worker. Call from the main thread.
  void Shutdown();

  const std::string& DatabaseName() const { return databaseName; }
  const std::string& DatabasePath() const { return dbPath; }
  const std::string& WorkThreadName() const { return workThreadName; }
  // False once the worker has closed the file; later requests fail at once.
  bool IsOpen() const;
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
  void Stop(bool drain);

  const std::string dbPath;
  const std::string databaseName;
  std::string workThreadName;
  // Used only by the worker once it runs; it closes the connection itself.
  std::unique_ptr<SqliteConnection> connection;
  std::vector<std::type_index> createdTables;
  std::atomic<std::chrono::milliseconds::rep> busyGiveUp{kDefaultBusyGiveUp.count()};

  mutable std::mutex queueMutex;
  std::condition_variable waitHandle;
  std::deque<std::shared_ptr<AsyncDatabaseRequest>> asyncDatabaseRequests;
  bool isDisposed = false;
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
