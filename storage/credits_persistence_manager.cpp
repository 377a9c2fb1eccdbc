/*
 * Seeds the balances from the configuration, lets the stored rows overwrite them, and later writes
 * the whole map back. Until loading has completed, reads throw while changes and saves only log an
 * error, so a half-filled map is neither seen nor stored. The delayed save, the focus handler and
 * the quit handler all end in SaveCredits. SetCredit alone saves nothing; its caller has to
 * request a save as well.
 */
#include "storage/credits_persistence_manager.h"

#include <stdexcept>
#include <utility>

#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/spawn.h"
#include "storage/credits_dao.h"
#include "storage/one_request_scope.h"

namespace KorvixGames::Persistence {

CreditsPersistenceManager::CreditsPersistenceManager(std::shared_ptr<Database::IDatabase> database,
                                                     std::shared_ptr<ICreditsConfigProvider> creditsConfigProvider)
    : database(std::move(database)), creditsConfigProvider(std::move(creditsConfigProvider)) {
  if (!this->database) throw std::invalid_argument("CreditsPersistenceManager: database can not be null");
  if (!this->creditsConfigProvider)
    throw std::invalid_argument("CreditsPersistenceManager: credits config provider can not be null");
}

engine::Task<void> CreditsPersistenceManager::Init() { return Load(shared_from_this()); }

// Static with its own shared_ptr, so the coroutine frame keeps the manager alive across the await
// on the database.
engine::Task<void> CreditsPersistenceManager::Load(std::shared_ptr<CreditsPersistenceManager> self) {
  const CreditConfig& config = self->creditsConfigProvider->GetCreditsConfig();
  self->persistenceSyncInterval = config.CreditsPersistenceSyncInterval;
  // Defaults go in first: with SC configured as 10 and stored as 15, the second loop leaves 15,
  // while a credit without a row keeps its default.
  for (const auto& entry : config.credits) {
    std::lock_guard lock(self->creditsLock);
    self->playerCredits[entry.Name] = entry.Value;
  }
  const std::vector<CreditsDAO> rows = co_await self->database->GetTable<CreditsDAO>();
  for (const auto& row : rows) {
    std::lock_guard lock(self->creditsLock);
    self->playerCredits[row.CreditId] = row.CreditValue;
  }
  // Reached only when both sources were read; an earlier exception leaves IsInitialized false,
  // which keeps SaveCredits from writing.
  self->moduleInitialized.SetResult();
}

void CreditsPersistenceManager::RequireInitialized() const {
  if (!IsInitialized()) throw std::logic_error(kNotInitialized);
}

bool CreditsPersistenceManager::ContainsCredit(const std::string& creditName) const {
  RequireInitialized();
  std::lock_guard lock(creditsLock);
  return playerCredits.contains(creditName);
}

double CreditsPersistenceManager::GetCredit(const std::string& creditName) const {
  RequireInitialized();
  std::lock_guard lock(creditsLock);
  const auto it = playerCredits.find(creditName);
  return it == playerCredits.end() ? 0.0 : it->second;
}

std::vector<std::string> CreditsPersistenceManager::CreditKeys() const {
  RequireInitialized();
  std::lock_guard lock(creditsLock);
  std::vector<std::string> keys;
  keys.reserve(playerCredits.size());
  for (const auto& [name, value] : playerCredits) keys.push_back(name);
  return keys;
}

void CreditsPersistenceManager::SetCredit(const std::string& creditName, double value) {
  if (!IsInitialized()) {
    engine::Log::Error("Calling SetCredit before initializing Credits Module");
    return;
  }
  std::lock_guard lock(creditsLock);
  playerCredits[creditName] = value;
}

void CreditsPersistenceManager::ScheduleSave() {
  if (!IsInitialized()) {
    engine::Log::Error("Calling SaveCredits before initializing Credits Module");
    return;
  }
  if (saving) return;
  saving = true;
  // With an interval of 5 s, changes at 0 s and 3 s share one write at 5 s. The weak pointer lets
  // the manager be destroyed during the delay.
  engine::Spawn(SaveAfterDelay(weak_from_this(), persistenceSyncInterval), "CreditsPersistenceManager delayed save");
}

engine::Task<void> CreditsPersistenceManager::SaveAfterDelay(std::weak_ptr<CreditsPersistenceManager> weak,
                                                             double seconds) {
  co_await engine::Delay(seconds, engine::TimeKind::Scaled);
  const auto self = weak.lock();
  if (!self) co_return;
  self->SaveCredits();
  self->saving = false;
}

void CreditsPersistenceManager::SaveCredits() {
  // Writing before the stored rows were read would overwrite them with the starting balances.
  if (!IsInitialized()) {
    engine::Log::Error("Calling SaveCredits before initializing Credits Module");
    return;
  }
  std::vector<CreditsDAO> rows;
  {
    // The lock covers just the copy: the mutex is not recursive, so a Saving handler reading a
    // balance would deadlock if it were still held.
    std::lock_guard lock(creditsLock);
    rows.reserve(playerCredits.size());
    for (const auto& [name, value] : playerCredits) rows.push_back(CreditsDAO{name, value});
  }
  // Has to live until after Saving.Invoke, so that the handlers' writes join this request.
  Database::OneRequestScope together;
  // The database logs a failed write itself; the balances in memory stay the truth.
  static_cast<void>(database->InsertData(std::move(rows)));
  Saving.Invoke();
}

void CreditsPersistenceManager::OnApplicationFocus(bool hasFocus) {
  if (hasFocus && saving) return;
  SaveCredits();
}

void CreditsPersistenceManager::OnApplicationQuit() { SaveCredits(); }

}  // namespace KorvixGames::Persistence
