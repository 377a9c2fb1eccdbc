/*
 * Serves the player's language from a process-wide cache backed by one database row, and updates
 * both when a new language is set.
 */
#include "localization/localization_dao.h"

#include <vector>

namespace KorvixGames::VellumLocalization {

std::string& LocalizationDao::Cache() {
  static std::string cachedCurrentLanguage;
  return cachedCurrentLanguage;
}

engine::Task<std::string> LocalizationDao::GetCurrentLanguage(std::shared_ptr<Database::IDatabase> database,
                                                              std::string defaultLanguage) {
  if (!Cache().empty()) co_return Cache();
  const std::vector<LocalizationDao> rows =
      co_await database->ReadQuery<LocalizationDao>("SELECT * FROM LocalizationDao", "{0}");
  if (!Cache().empty()) co_return Cache();
  // An empty result leaves the cache counting as unset, so the next call queries again.
  Cache() = rows.empty() ? defaultLanguage : rows.front().CurrentLanguage;
  co_return Cache();
}

void LocalizationDao::SetCurrentLanguage(Database::IDatabase& database, const std::string& language) {
  Cache() = language;
  // The row keeps its default key Main, so each write addresses the same primary key.
  LocalizationDao row;
  row.CurrentLanguage = language;
  // Queued, not awaited: a failed write is logged by the database.
  engine::Task<void> write = database.InsertData(row);
}

void LocalizationDao::ClearCacheForTests() { Cache().clear(); }

}  // namespace KorvixGames::VellumLocalization
