#include "storage/persistent_data.h"

#include <stdexcept>
#include <utility>
#include <vector>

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
  co_return std::shared_ptr<PersistentData>(new PersistentData(std::move(database), std::move(cache)));
}

bool PersistentData::HasValue(const std::string& valueKey) const { return databaseCache.contains(valueKey); }

std::optional<std::string> PersistentData::GetSerialization(const std::string& valueKey) const {
  const auto it = databaseCache.find(valueKey);
  if (it == databaseCache.end()) return std::nullopt;
  return it->second;
}

void PersistentData::SetSerialization(const std::string& valueKey, std::string serialization) {
  // Not awaited: the database logs a failed write itself, and the cache is the truth meanwhile.
  static_cast<void>(database->InsertData(PersistentDataDAO{valueKey, serialization}));
  databaseCache[valueKey] = std::move(serialization);
}

}  // namespace KorvixGames
