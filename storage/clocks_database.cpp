/*
 * Stores the game's clocks as ClocksDAO rows in a shared database. Load reads the whole table into
 * a map keyed by clock id, and SaveClocks turns such a map back into rows and hands them over
 * without waiting for the outcome.
 */
#include "storage/clocks_database.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "storage/clocks_dao.h"

namespace KorvixGames::Persistence {

ClocksDatabase::ClocksDatabase(std::shared_ptr<Database::IDatabase> database) : database(std::move(database)) {
  // The check needs this->, because the parameter of the same name has already been moved from.
  if (!this->database) throw std::invalid_argument("ClocksDatabase: database can not be null");
}

engine::Task<std::map<std::string, Clock::ClockInfo>> ClocksDatabase::Load() { return LoadFrom(database); }

engine::Task<std::map<std::string, Clock::ClockInfo>> ClocksDatabase::LoadFrom(
    std::shared_ptr<Database::IDatabase> database) {
  const std::string query = "SELECT * FROM " + std::string(Database::RowSchema<ClocksDAO>::kTableName);
  auto read = database->ReadQuery<ClocksDAO>(query, "{0}");
  const std::vector<ClocksDAO> rows = co_await std::move(read);
  std::map<std::string, Clock::ClockInfo> clocks;
  // Should two rows carry the same id, the later one wins.
  for (const auto& row : rows) clocks.insert_or_assign(row.Id, Clock::ClockInfo(row.Id, row.StartTime, row.EndTime));
  co_return clocks;
}

// Clocks missing from the map are not deleted here. An empty map still hands over an empty batch.
void ClocksDatabase::SaveClocks(const std::map<std::string, Clock::ClockInfo>& clocks) {
  std::vector<ClocksDAO> rows;
  rows.reserve(clocks.size());
  for (const auto& [id, clock] : clocks) rows.push_back(ClocksDAO{id, clock.StartTime(), clock.EndTime()});
  // The database logs a failed write itself; the clocks in memory stay the truth.
  static_cast<void>(database->InsertData(std::move(rows)));
}

}  // namespace KorvixGames::Persistence
