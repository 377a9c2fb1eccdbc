#pragma once

#include <memory>

#include "engine/task.h"
#include "services/consent/consent_status.h"
#include "storage/i_database.h"
#include "storage/row_schema.h"

namespace KorvixGames {

// The stored answer of the consent popup: one row, Id 0, in the game database. No row means the
// popup has not been answered.
struct UserConsentDao {
  static constexpr int kRowId = 0;

  int Id = kRowId;
  int UserConsent = static_cast<int>(ConsentStatus::NotAnswered);

  static constexpr auto Columns() {
    using namespace KorvixGames::Database;
    return Table(PrimaryKey("Id", &UserConsentDao::Id), Column("UserConsent", &UserConsentDao::UserConsent));
  }

  // The stored status; NotAnswered without a row, and (logged) for a number that names no status.
  static engine::Task<ConsentStatus> GetCurrentConsentStatus(std::shared_ptr<Database::IDatabase> database);
  // Inserts or replaces the row.
  static engine::Task<void> SetConsentStatus(std::shared_ptr<Database::IDatabase> database, ConsentStatus status);
};

}  // namespace KorvixGames
