#pragma once

#include <any>
#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace KorvixGames::Database {

class DatabaseSession;

enum class RequestOutcome { Pending, Succeeded, Failed };

// One unit of work for a database's worker thread. The worker writes the outcome (and `result`
// before it); the outcome is published with release ordering, so whoever reads Outcome() and sees
// it finished may read `result` and Error().
class AsyncDatabaseRequest {
 public:
  // Returns true when done, false when the database was busy and the request is to be run again.
  // On its last attempt (the busy give-up time has passed) a busy database is to be reported as
  // an error instead. Throwing fails the request with that error.
  using Body = std::function<bool(DatabaseSession& session, bool lastAttempt, std::any& result)>;
  // Called once, right after the outcome is published, on the thread that finished the request.
  using Completion = std::function<void(AsyncDatabaseRequest&)>;

  // `writesTables`: the tables a write changes (several for a grouped write); empty for a read. A
  // database reports the outcome of every write to its save health (see save_health.h).
  AsyncDatabaseRequest(Body body, std::optional<std::string> debugInfoText, Completion onCompleted = {},
                       std::vector<std::string> writesTables = {})
      : request(std::move(body)),
        debugInfo(std::move(debugInfoText)),
        writes(std::move(writesTables)),
        completion_(std::move(onCompleted)) {}
  AsyncDatabaseRequest(const AsyncDatabaseRequest&) = delete;
  AsyncDatabaseRequest& operator=(const AsyncDatabaseRequest&) = delete;

  Body request;
  std::optional<std::string> debugInfo;
  std::vector<std::string> writes;
  std::any result;

  RequestOutcome Outcome() const { return outcome_.load(std::memory_order_acquire); }
  bool success() const { return Outcome() == RequestOutcome::Succeeded; }
  // The error of a failed request; null otherwise.
  std::exception_ptr Error() const { return Outcome() == RequestOutcome::Failed ? error_ : nullptr; }

  // Each finishes the request once; later calls are ignored.
  void Succeed() { Finish(RequestOutcome::Succeeded, nullptr); }
  void Fail(std::exception_ptr error) { Finish(RequestOutcome::Failed, std::move(error)); }

 private:
  void Finish(RequestOutcome outcome, std::exception_ptr error) {
    if (finished_.exchange(true, std::memory_order_acq_rel)) return;
    error_ = std::move(error);
    outcome_.store(outcome, std::memory_order_release);
    if (completion_) completion_(*this);
    completion_ = nullptr;
  }

  std::atomic<bool> finished_{false};
  std::atomic<RequestOutcome> outcome_{RequestOutcome::Pending};
  std::exception_ptr error_;
  Completion completion_;
};

}  // namespace KorvixGames::Database
