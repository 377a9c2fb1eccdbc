#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/completion_source.h"
#include "engine/event.h"
#include "engine/task.h"
#include "storage/i_credits_config_provider.h"
#include "storage/i_database.h"

namespace KorvixGames::Persistence {

// Owns the balances, their starting values and their saving. Main thread only; the map is still
// locked around every single access, since rows for the database are read from it.
//
// Saving: a change schedules one debounced save (after the configured sync interval of scaled
// game time); further changes while it is pending add nothing, and it writes the balances as they
// are when it runs. Losing focus and quitting write at once even while a save is pending, so a
// kill after leaving the game loses nothing; the pending save still runs later. Every write is
// one request with whatever the Saving handlers write.
class CreditsPersistenceManager : public std::enable_shared_from_this<CreditsPersistenceManager> {
 public:
  static constexpr const char* kNotInitialized = "Calling ContainsCredit before initializing Credits Module";

  CreditsPersistenceManager(std::shared_ptr<Database::IDatabase> database,
                            std::shared_ptr<ICreditsConfigProvider> creditsConfigProvider);

  // Sets the configured starting balances, then lets the stored rows overwrite them. Fails when
  // the configuration is missing or duplicated, or the table cannot be read. Keep the manager
  // owned by a shared_ptr while it runs.
  engine::Task<void> Init();
  bool IsInitialized() const { return moduleInitializedTask.IsCompleted() && !moduleInitializedTask.Exception(); }

  // Each throws std::logic_error kNotInitialized before Init has finished.
  bool ContainsCredit(const std::string& creditName) const;
  // 0 for a credit without a balance.
  double GetCredit(const std::string& creditName) const;
  std::vector<std::string> CreditKeys() const;

  // Before Init has finished this only logs an error.
  void SetCredit(const std::string& creditName, double value);

  // The debounced save.
  void ScheduleSave();
  bool SavePending() const { return saving; }
  // One row per credit, handed to the database as one write that nobody awaits, in one request
  // with what the Saving handlers write (and with the rest of an open OneRequestScope).
  void SaveCredits();
  // Raised inside the request of every write of the balances.
  engine::Event<> Saving;

  // Focus gained: write unless a save is pending. Focus lost and quit: write always.
  void OnApplicationFocus(bool hasFocus);
  void OnApplicationQuit();

  float PersistenceSyncInterval() const { return persistenceSyncInterval; }

 private:
  static engine::Task<void> Load(std::shared_ptr<CreditsPersistenceManager> self);
  static engine::Task<void> SaveAfterDelay(std::weak_ptr<CreditsPersistenceManager> weak, double seconds);
  void RequireInitialized() const;

  std::map<std::string, double> playerCredits;
  mutable std::mutex creditsLock;
  engine::CompletionSource<void> moduleInitialized;
  engine::Task<void> moduleInitializedTask = moduleInitialized.Task();
  float persistenceSyncInterval = 0;
  bool saving = false;
  std::shared_ptr<Database::IDatabase> database;
  std::shared_ptr<ICreditsConfigProvider> creditsConfigProvider;
};

}  // namespace KorvixGames::Persistence
