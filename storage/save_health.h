#pragma once

#include <exception>
#include <memory>
#include <set>
#include <string>

#include "engine/event.h"

namespace KorvixGames::Database {

// Whether the game's writes reach their files. Databases report the outcome of every write by
// its target (database and table); a failure streak starts with the first failed write while
// none is failing and ends once every target that failed has been written successfully since,
// so one table that keeps failing is not hidden by others that succeed. Owners of unsaved state
// keep it and write it again; this only tells whoever shows the player (once per streak).
class SaveHealth final : public std::enable_shared_from_this<SaveHealth> {
 public:
  // The reason of the failure that started the streak.
  using FailureStarted = engine::Event<const std::string&>;
  using Recovered = engine::Event<>;

  // Any thread: hands the outcome (null: success) to the main thread, where it is recorded in
  // the next frame. Keep the reporter owned by a shared_ptr.
  void ReportWrite(std::string target, std::exception_ptr error);

  // Main thread.
  void RecordFailure(const std::string& target, const std::string& reason);
  void RecordSuccess(const std::string& target);
  bool IsFailing() const { return !failing.empty(); }
  // The latest failure's reason; empty before the first.
  const std::string& LastReason() const { return lastReason; }
  FailureStarted& OnFailureStarted() { return failureStarted; }
  Recovered& OnRecovered() { return recovered; }

  // What to tell a player about a failure: the innermost error's message ("database or disk is
  // full"), which names the cause rather than the request that met it.
  static std::string ReasonOf(std::exception_ptr error);

 private:
  std::set<std::string> failing;
  std::string lastReason;
  FailureStarted failureStarted;
  Recovered recovered;
};

}  // namespace KorvixGames::Database
