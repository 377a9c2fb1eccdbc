/*
 * Passes the QA slot operations on to one snapshots object created for this game, so the class
 * keeps no slot state of its own. Saving is started as a spawned task, while the other operations
 * are direct calls. ShutdownAll goes to the static database tools instead of the snapshots object.
 */
#include "startup/app_init/game_snapshot_store.h"

#include <filesystem>
#include <string>
#include <utility>

#include "engine/spawn.h"
#include "storage/database_tools.h"
#include "storage/i_credits.h"

namespace Plumvale2 {

GameSnapshotStore::GameSnapshotStore(std::shared_ptr<KorvixGames::ICredits> wallet)
    : wallet(std::move(wallet)), snapshots(KorvixGames::Database::GameSnapshots::ForThisGame()) {}

void GameSnapshotStore::ShutdownAll() { KorvixGames::Database::DatabaseTools::ShutdownAll(); }

void GameSnapshotStore::ClearDatabases() { snapshots.DeleteDatabases(); }

void GameSnapshotStore::ClearPersistentFiles() { snapshots.ClearAllData(); }

bool GameSnapshotStore::SlotExists(int slot) const { return snapshots.HasSnapshot(slot); }

void GameSnapshotStore::SaveSnapshot(int slot) {
  // The task holds a raw wallet pointer and outlasts this call, so the store, whose shared_ptr
  // keeps the wallet alive, has to outlive it.
  engine::Spawn(snapshots.Save(slot, wallet.get()), "saving snapshot " + std::to_string(slot));
}

void GameSnapshotStore::ClearSnapshot(int slot) {
  snapshots.CheckDataFolder();
  std::error_code ignored;
  // With an error code, remove_all does not throw for a failed deletion, and a slot folder that
  // does not exist simply counts as nothing removed.
  std::filesystem::remove_all(snapshots.SlotFolder(slot), ignored);
}

void GameSnapshotStore::LoadSnapshot(int slot) { snapshots.Load(slot); }

}  // namespace Plumvale2
