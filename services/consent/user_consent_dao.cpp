/*
 * Reads and writes the consent answer as an integer in a single row, checking on each read that
 * the number still names a status.
 */
#include "services/consent/user_consent_dao.h"

#include <string>

#include "engine/log.h"

namespace KorvixGames {

engine::Task<ConsentStatus> UserConsentDao::GetCurrentConsentStatus(std::shared_ptr<Database::IDatabase> database) {
  // The shared pointer is taken by value, so the coroutine frame keeps the database alive across
  // this wait.
  const std::optional<UserConsentDao> row = co_await database->GetObjectOrDefault<UserConsentDao>("Id", kRowId);
  if (!row) co_return ConsentStatus::NotAnswered;
  // The switch runs on the raw integer, so a value such as 7 is caught before any cast to the
  // enum.
  switch (row->UserConsent) {
    case static_cast<int>(ConsentStatus::NotAnswered):
    case static_cast<int>(ConsentStatus::Agreed):
    case static_cast<int>(ConsentStatus::Refused):
      co_return static_cast<ConsentStatus>(row->UserConsent);
    default:
      // Asking again is the only safe reading of an answer nobody gave.
      engine::Log::Error("UserConsentDao: the stored consent " + std::to_string(row->UserConsent) +
                         " names no answer; read as not answered");
      co_return ConsentStatus::NotAnswered;
  }
}

engine::Task<void> UserConsentDao::SetConsentStatus(std::shared_ptr<Database::IDatabase> database, ConsentStatus status) {
  return database->InsertData(UserConsentDao{kRowId, static_cast<int>(status)});
}

}  // namespace KorvixGames
