#pragma once

// Test double (header only, so it stays out of the library).

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "storage/i_database.h"

namespace plumtest {

// A real database seen through a counter: every request is passed on and counted (and the writes
// by table), so a test can see how many writes a save costs. With a `delay`, each attempt of a request first takes that
// long on the worker, as on a slow device.
class FakeDatabase final : public KorvixGames::Database::IDatabase {
 public:
  explicit FakeDatabase(std::shared_ptr<IDatabase> inner) : inner(std::move(inner)) {}

  void EnqueueRequest(std::shared_ptr<KorvixGames::Database::AsyncDatabaseRequest> request) override {
    ++requests;
    for (const auto& table : request->writes) ++writes[table];
    if (delay.count() > 0) {
      request->request = [body = std::move(request->request), pause = delay](
                             KorvixGames::Database::DatabaseSession& session, bool lastAttempt, std::any& result) {
        std::this_thread::sleep_for(pause);
        return body(session, lastAttempt, result);
      };
    }
    inner->EnqueueRequest(std::move(request));
  }
  void Dispose() override { inner->Dispose(); }

  std::shared_ptr<IDatabase> inner;
  int requests = 0;
  // Requests that write each table, by table name.
  std::map<std::string, int> writes;
  std::chrono::milliseconds delay{0};
};

}  // namespace plumtest
