/*
 * Declares the database-backed form of IClocksDatabase, with an asynchronous load and a save that
 * returns nothing to wait for.
 */
#pragma once

#include <map>
#include <memory>
#include <string>

#include "storage/i_clocks_database.h"
#include "storage/i_database.h"

namespace KorvixGames::Persistence {

// The clocks in the game database's table ClocksDAO.
class ClocksDatabase final : public IClocksDatabase {
 public:
  explicit ClocksDatabase(std::shared_ptr<Database::IDatabase> database);

  engine::Task<std::map<std::string, Clock::ClockInfo>> Load() override;
  void SaveClocks(const std::map<std::string, Clock::ClockInfo>& clocks) override;

 private:
  // Static and given its own shared pointer, so a suspended load keeps the database alive and
  // never touches this object.
  static engine::Task<std::map<std::string, Clock::ClockInfo>> LoadFrom(std::shared_ptr<Database::IDatabase> database);

  std::shared_ptr<Database::IDatabase> database;
};

}  // namespace KorvixGames::Persistence
