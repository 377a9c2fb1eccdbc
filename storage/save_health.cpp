/*
 * Keeps the set of targets whose last recorded write failed and raises one event when that set
 * stops being empty and one when it empties again. ReportWrite builds the reason on the caller's
 * thread and posts the outcome, so the set and the events are touched on the main thread without a
 * lock.
 */
#include "storage/save_health.h"

#include <utility>

#include "engine/scheduler.h"

namespace KorvixGames::Database {

namespace {

std::string Innermost(const std::exception& error) {
  try {
    // Does nothing when no exception is nested, so the recursion ends with the message of the
    // deepest std::exception.
    std::rethrow_if_nested(error);
  } catch (const std::exception& inner) {
    return Innermost(inner);
  } catch (...) {
    return "unknown error";
  }
  return error.what();
}

}  // namespace

void SaveHealth::ReportWrite(std::string target, std::exception_ptr error) {
  std::string reason = error ? ReasonOf(error) : std::string();
  engine::Scheduler::Main().Post(
      [weak = weak_from_this(), target = std::move(target), failed = error != nullptr, reason = std::move(reason)] {
        // The weak pointer does not prolong the reporter's life; an outcome that arrives after it
        // is gone is dropped.
        const auto self = weak.lock();
        if (!self) return;
        if (failed) {
          self->RecordFailure(target, reason);
        } else {
          self->RecordSuccess(target);
        }
      });
}

void SaveHealth::RecordFailure(const std::string& target, const std::string& reason) {
  const bool started = failing.empty();
  failing.insert(target);
  lastReason = reason;
  if (started) failureStarted.Invoke(reason);
}

void SaveHealth::RecordSuccess(const std::string& target) {
  // A success ends a streak just when it erases the last failing target: with {A, B} failing, C
  // and then A return here, and B goes on to the event.
  if (failing.erase(target) == 0 || !failing.empty()) return;
  recovered.Invoke();
}

std::string SaveHealth::ReasonOf(std::exception_ptr error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return Innermost(e);
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace KorvixGames::Database
