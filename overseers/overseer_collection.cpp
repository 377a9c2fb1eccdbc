/*
 * Builds the set of overseers by joining configurations with stored rows. Create first drops
 * ignored configurations and checks the rest, then reads the table, repairs rows that do not fit,
 * and finally adds rows for configurations that had none. After that the map is only read, through
 * lookup by id and iteration.
 */
#include "overseers/overseer_collection.h"

#include <algorithm>
#include <stdexcept>

#include "engine/log.h"
#include "overseers/overseer_config_loader.h"

namespace Plumvale2::OverseerService {

namespace {

// Keeps a stored row inside what its configuration defines, so the level values of an unlocked
// overseer always exist (a data update may lower MaxLevel; a damaged row may say level 0).
bool FitToConfig(OverseerDAO& row, const OverseerConfig& config) {
  // The untouched copy decides whether anything changed and supplies the old values for the
  // warning.
  const OverseerDAO stored = row;
  // With MaxLevel 10 a stored level 12 becomes 10 and level 0 becomes 1. The clamp needs MaxLevel
  // to be at least 1, which Validate has ensured before rows are read. A locked row keeps its
  // level.
  if (row.Unlocked) row.Level = std::clamp(row.Level, 1, config.MaxLevel);
  row.TokenCount = std::max(row.TokenCount, 0);
  if (row.Level == stored.Level && row.TokenCount == stored.TokenCount) return false;
  engine::Log::Warning("OverseerCollection: stored row of " + row.Id + " (level " + std::to_string(stored.Level) +
                       ", " + std::to_string(stored.TokenCount) + " tokens) set to level " +
                       std::to_string(row.Level) + ", " + std::to_string(row.TokenCount) +
                       " tokens to fit its configuration");
  return true;
}

}  // namespace

OverseerCollection::OverseerCollection(std::shared_ptr<KorvixGames::Database::IDatabase> database)
    : database(std::move(database)) {}

std::shared_ptr<OverseerInfo> OverseerCollection::operator[](const std::string& overseerId) const {
  const auto it = overseers.find(overseerId);
  return it == overseers.end() ? nullptr : it->second;
}

engine::Task<std::shared_ptr<OverseerCollection>> OverseerCollection::Create(
    std::shared_ptr<KorvixGames::Database::IDatabaseProvider> databaseProvider) {
  // A coroutine, so a faulty configuration fails the task instead of throwing at the caller.
  co_return co_await Create(std::move(databaseProvider), OverseerConfigLoader::LoadFromResources());
}

engine::Task<std::shared_ptr<OverseerCollection>> OverseerCollection::Create(
    std::shared_ptr<KorvixGames::Database::IDatabaseProvider> databaseProvider, std::vector<OverseerConfig> configs) {
  if (!databaseProvider) throw std::invalid_argument("OverseerCollection: database provider can not be null");
  auto collection = std::make_shared<OverseerCollection>(databaseProvider->GetDatabase(false));

  // Runs before the check, so a half-filled record marked Ignore cannot make the whole load fail.
  std::erase_if(configs, [](const OverseerConfig& config) { return config.Ignore; });
  OverseerConfigLoader::Validate(configs);
  std::map<std::string, std::shared_ptr<const OverseerConfig>> configById;
  for (auto& config : configs) {
    // Copied because the next line moves the configuration, and its Id with it.
    auto id = config.Id;
    configById[id] = std::make_shared<const OverseerConfig>(std::move(config));
  }

  auto rows = co_await collection->database->GetTable<OverseerDAO>();
  for (auto& row : rows) {
    const auto config = configById.find(row.Id);
    if (config == configById.end()) continue;
    row.Database = collection->database;
    // Written back only when something was corrected, so a row that fits causes no write on load.
    if (FitToConfig(row, *config->second)) row.Persist();
    // The right side of the assignment is evaluated first and moves the row, so using row.Id as
    // the key there would read a moved-from string.
    auto id = row.Id;
    collection->overseers[id] = std::make_shared<OverseerInfo>(std::move(row), config->second);
  }

  // Must follow the loop over the stored rows: an id still absent now has no row in the table, and
  // running this earlier would write fresh rows over existing progress.
  for (const auto& [id, config] : configById) {
    if (collection->overseers.contains(id)) continue;
    OverseerDAO row;
    row.Id = id;
    row.Database = collection->database;
    row.Persist();
    collection->overseers[id] = std::make_shared<OverseerInfo>(std::move(row), config);
  }
  co_return collection;
}

}  // namespace Plumvale2::OverseerService
