/*
 * Keeps string values in memory in front of a database table. Creation reads the table into the
 * cache, after which lookups touch only memory. A set updates the cache first and then spawns a
 * write whose outcome is handled later by a watcher coroutine. Failed keys collect in a set that
 * the next write, or an explicit save, picks up again.
 */
#include "storage/persistent_data.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/spawn.h"

namespace KorvixGames {

PersistentData::PersistentData(std::shared_ptr<Database::IDatabase> database,
                               std::unordered_map<std::string, std::string> cache)
    : database(std::move(database)), databaseCache(std::move(cache)) {}

engine::Task<std::shared_ptr<PersistentData>> PersistentData::Create(
    std::shared_ptr<Database::IDatabaseProvider> provider) {
  if (!provider) throw std::invalid_argument("PersistentData: the database provider can not be null");
  std::shared_ptr<Database::IDatabase> database = provider->GetDatabase(false);
  const std::vector<PersistentDataDAO> rows = co_await database->GetTable<PersistentDataDAO>();
  std::unordered_map<std::string, std::string> cache;
  for (const auto& row : rows) cache[row.Id] = row.Serialization;
  // The constructor is private, so std::make_shared could not reach it. Write needs the shared
  // ownership set up here for weak_from_this().
  co_return std::shared_ptr<PersistentData>(new PersistentData(std::move(database), std::move(cache)));
}

bool PersistentData::HasValue(const std::string& valueKey) const { return databaseCache.contains(valueKey); }

std::optional<std::string> PersistentData::GetSerialization(const std::string& valueKey) const {
  const auto it = databaseCache.find(valueKey);
  if (it == databaseCache.end()) return std::nullopt;
  return it->second;
}

void PersistentData::SetSerialization(const std::string& valueKey, std::string serialization) {
  databaseCache[valueKey] = std::move(serialization);
  Write(&valueKey);
}

void PersistentData::SaveUnsaved() {
  if (!unsaved.empty()) Write(nullptr);
}

void PersistentData::Write(const std::string* key) {
  std::vector<std::string> keys(unsaved.begin(), unsaved.end());
  // A key whose last write failed is already in the list; adding it again would put two rows with
  // the same Id into one request.
  if (key && !unsaved.contains(*key)) keys.push_back(*key);
  std::vector<PersistentDataDAO> rows;
  rows.reserve(keys.size());
  const std::uint64_t generation = nextGeneration++;
  for (const auto& name : keys) {
    // at() finds every name: SetSerialization fills the cache before calling Write, and nothing
    // erases from it.
    rows.push_back(PersistentDataDAO{name, databaseCache.at(name)});
    latestWrite[name] = generation;
  }
  // The database logs a failed write itself; the cache is the truth meanwhile.
  engine::Spawn(Watch(weak_from_this(), std::move(keys), generation, database->InsertData(std::move(rows))),
                "PersistentData write");
}

engine::Task<void> PersistentData::Watch(std::weak_ptr<PersistentData> weak, std::vector<std::string> keys,
                                         std::uint64_t generation, engine::Task<void> write) {
  bool saved = true;
  try {
    co_await write;
  } catch (...) {
    saved = false;
  }
  // Locked only after the wait, so a pending write does not keep the store alive.
  const auto self = weak.lock();
  if (!self) co_return;
  for (const auto& key : keys) {
    // If write 1 of a key fails after write 2 was queued, latestWrite holds 2 and the failure is
    // skipped; only write 2 decides whether the key is unsaved.
    if (self->latestWrite[key] != generation) continue;  // a later write carries the value now
    if (saved) {
      self->unsaved.erase(key);
    } else {
      self->unsaved.insert(key);
    }
  }
}

}  // namespace KorvixGames
