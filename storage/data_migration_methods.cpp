/*
 * Keeps the registered data fixes in one process-wide list guarded by a mutex. Registering appends
 * an entry and unregistering removes it by id, while FindAll hands out copies, so a caller can run
 * the fixes without holding the lock.
 */
#include "storage/data_migration_methods.h"

#include <algorithm>
#include <mutex>

namespace KorvixGames::Database {
namespace {

struct Entry {
  DataMigrationMethods::Id id;
  DataMigrationMethodAttribute attribute;
  DataMigrationMethods::Function function;
};

struct Registry {
  std::mutex mutex;
  std::vector<Entry> entries;
  DataMigrationMethods::Id next = 1;
};

// Built on first use, so fixes registered from static initialisers of other files find it.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

DataMigrationMethods::Id DataMigrationMethods::Add(DataMigrationMethodAttribute attribute, Function function) {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // Ids start at 1 and are not reused, so an old id cannot remove a later fix.
  const Id id = registry.next++;
  registry.entries.push_back({id, std::move(attribute), std::move(function)});
  return id;
}

void DataMigrationMethods::Unregister(Id id) {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  std::erase_if(registry.entries, [id](const Entry& e) { return e.id == id; });
}

std::vector<std::pair<DataMigrationMethodAttribute, DataMigrationMethods::Function>> DataMigrationMethods::FindAll() {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  std::vector<std::pair<DataMigrationMethodAttribute, Function>> all;
  // A list taken earlier still holds a fix that is unregistered afterwards, because both parts are
  // copied.
  for (const auto& e : registry.entries) all.emplace_back(e.attribute, e.function);
  return all;
}

}  // namespace KorvixGames::Database
