#pragma once

#include <string_view>
#include <vector>

#include "engine/task.h"
#include "storage/i_database.h"

namespace KorvixGames::Database {

// While one is open on a thread, every InsertData and DeleteData made on that thread is held
// back; when the outermost scope closes, the writes of each database go to it as one request, in
// the order they were made, inside one transaction. A kill keeps all of them or none, which is
// how a change that is paid for and the wallet's balances reach the file together. Scopes nest
// (an inner one joins the outer). Reads and requests queued by hand are not held back, so a read
// made inside a scope runs before its writes. Never keep one open across a co_await.
class OneRequestScope {
 public:
  OneRequestScope();
  // Queues the held writes when this is the outermost scope; each write's task finishes with the
  // outcome of its request.
  ~OneRequestScope();
  OneRequestScope(const OneRequestScope&) = delete;
  OneRequestScope& operator=(const OneRequestScope&) = delete;

  static bool IsOpen();

 private:
  friend class IDatabase;

  // Holds one write for the open scope; only while IsOpen().
  static engine::Task<void> Join(IDatabase& database, std::string_view errorTemplate, std::string_view className,
                                 IDatabase::WriteWork work);
};

}  // namespace KorvixGames::Database
