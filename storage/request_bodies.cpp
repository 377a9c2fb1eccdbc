/*
 * Runs the body of a database request once and turns the outcome into a signal for the caller, who
 * owns the retry loop. True means done, false means busy with attempts left, and an exception
 * means the request has failed for good.
 */
#include "storage/request_bodies.h"

#include <exception>

#include "engine/log.h"
#include "storage/database_exception.h"
#include "storage/error_template.h"
#include "storage/sqlite_error.h"

namespace KorvixGames::Database {

bool RequestBodies::Write(DatabaseSession& session, bool lastAttempt, std::string_view errorTemplate,
                          std::string_view className, const std::function<void()>& work) {
  try {
    // Begin and Commit are inside the try, so a busy database at either point is retried too.
    // `work` may therefore run several times.
    session.Begin();
    work();
    session.Commit();
    return true;
  } catch (const std::exception& error) {
    // Never keep half a request: whatever ran is undone before a retry or a failure.
    session.Rollback();
    const auto* sqlite = dynamic_cast<const SqliteError*>(&error);
    if (sqlite && sqlite->IsBusy() && !lastAttempt) return false;
    const std::string filled = ErrorTemplate::Fill(errorTemplate, {className, error.what()});
    engine::Log::Error(filled);
    // Thrown inside the handler, so the original error is nested in the new one.
    std::throw_with_nested(DatabaseException(filled));
  }
}

bool RequestBodies::Read(DatabaseSession&, bool lastAttempt, const std::optional<std::string>& errorTemplate,
                         const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const std::exception& error) {
    const auto* sqlite = dynamic_cast<const SqliteError*>(&error);
    if (sqlite && sqlite->IsBusy() && !lastAttempt) return false;
    if (errorTemplate) engine::Log::Error(ErrorTemplate::Fill(*errorTemplate, {error.what()}));
    // Rethrows the original object, so its type survives, unlike in Write.
    throw;
  }
}

}  // namespace KorvixGames::Database
