#pragma once

// Test double (header only, so it stays out of the library).

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "storage/database_provider.h"
#include "storage/fake_database.h"
#include "storage/i_database_provider.h"

namespace plumtest {

// A real provider whose database is handed out as a FakeDatabase (counted, slowed at will).
class FakeDatabaseProvider final : public KorvixGames::Database::IDatabaseProvider {
 public:
  explicit FakeDatabaseProvider(std::shared_ptr<KorvixGames::Database::DatabaseProvider> inner)
      : inner(std::move(inner)), database(std::make_shared<FakeDatabase>(this->inner->GetDatabase(false))) {}

  std::shared_ptr<KorvixGames::Database::IDatabase> GetDatabase(const std::vector<std::type_index>&, bool) override {
    return database;
  }
  std::shared_ptr<KorvixGames::Database::IDatabase> GetDatabase(bool) override { return database; }
  const std::string& DatabasePath() const override { return inner->DatabasePath(); }
  engine::Task<bool> Initialized() const override { return inner->Initialized(); }

  std::shared_ptr<KorvixGames::Database::DatabaseProvider> inner;
  std::shared_ptr<FakeDatabase> database;
};

}  // namespace plumtest
