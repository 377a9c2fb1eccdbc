#pragma once

#include <memory>
#include <vector>

#include "engine/task.h"
#include "overseers/i_overseer_collection.h"
#include "storage/i_database_provider.h"

namespace Plumvale2::OverseerService {

class OverseerCollection final : public IOverseerCollection {
 public:
  // Loads and checks the configurations of the resources, then joins them with the stored rows
  // (see the overload). Fails with engine::JsonRecordError for a faulty configuration and with the
  // database's error when the table cannot be read.
  static engine::Task<std::shared_ptr<OverseerCollection>> Create(
      std::shared_ptr<KorvixGames::Database::IDatabaseProvider> databaseProvider);
  // Over the given configurations: those marked Ignore are left out, the rest are checked. Every
  // stored row with a configuration is loaded; rows without one stay in the table untouched; a
  // configuration without a row gets a new locked row, written at once.
  static engine::Task<std::shared_ptr<OverseerCollection>> Create(
      std::shared_ptr<KorvixGames::Database::IDatabaseProvider> databaseProvider, std::vector<OverseerConfig> configs);

  explicit OverseerCollection(std::shared_ptr<KorvixGames::Database::IDatabase> database);

  std::shared_ptr<OverseerInfo> operator[](const std::string& overseerId) const override;
  std::size_t Count() const override { return overseers.size(); }
  Map::const_iterator begin() const override { return overseers.begin(); }
  Map::const_iterator end() const override { return overseers.end(); }

 private:
  std::shared_ptr<KorvixGames::Database::IDatabase> database;
  Map overseers;
};

}  // namespace Plumvale2::OverseerService
