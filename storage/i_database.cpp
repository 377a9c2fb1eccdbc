/*
 * Routes a database write either into the scope open on the calling thread or into a request of
 * its own, which runs the work through RequestBodies::Write and names its table as written.
 */
#include "storage/i_database.h"

#include "storage/one_request_scope.h"

namespace KorvixGames::Database {

engine::Task<void> IDatabase::SubmitWrite(std::string_view errorTemplate, std::string_view className,
                                          WriteWork work) {
  if (OneRequestScope::IsOpen()) return OneRequestScope::Join(*this, errorTemplate, className, std::move(work));
  // Both views are captured without copying their text, so that text must outlive the queued
  // request.
  auto body = [errorTemplate, className, work = std::move(work)](DatabaseSession& session, bool lastAttempt,
                                                                 std::any&) {
    return RequestBodies::Write(session, lastAttempt, errorTemplate, className, [&] { work(session); });
  };
  return Submit<void>(std::move(body), std::nullopt, [](std::any&) {}, className);
}

}  // namespace KorvixGames::Database
