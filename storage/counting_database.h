#pragma once

// Test helpers (header only, so they stay out of the library): a database and a provider that
// count the requests queued, so a test can see how many writes a save costs.

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "storage/database_provider.h"
#include "storage/i_database.h"
#include "storage/i_database_provider.h"

namespace KorvixGames::Database::testing {

class CountingDatabase final : public IDatabase {
 public:
  explicit CountingDatabase(std::shared_ptr<IDatabase> inner) : inner(std::move(inner)) {}
  void EnqueueRequest(std::shared_ptr<AsyncDatabaseRequest> request) override {
    ++requests;
    inner->EnqueueRequest(std::move(request));
  }
  void Dispose() override { inner->Dispose(); }

  std::shared_ptr<IDatabase> inner;
  int requests = 0;
};

class CountingProvider final : public IDatabaseProvider {
 public:
  explicit CountingProvider(std::shared_ptr<DatabaseProvider> inner)
      : inner(std::move(inner)), database(std::make_shared<CountingDatabase>(this->inner->GetDatabase(false))) {}
  std::shared_ptr<IDatabase> GetDatabase(const std::vector<std::type_index>&, bool) override { return database; }
  std::shared_ptr<IDatabase> GetDatabase(bool) override { return database; }
  const std::string& DatabasePath() const override { return inner->DatabasePath(); }
  engine::Task<bool> Initialized() const override { return inner->Initialized(); }

  std::shared_ptr<DatabaseProvider> inner;
  std::shared_ptr<CountingDatabase> database;
};

}  // namespace KorvixGames::Database::testing
