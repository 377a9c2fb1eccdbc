#pragma once

#include <filesystem>
#include <string>

#include "engine/task.h"

namespace KorvixGames {
class ICredits;
}

namespace KorvixGames::Database {

// The testers' save slots: whole copies of the persistent-data folder kept in its "Snapshots"
// folder, one "Snapshot_<n>" per slot, and the wipes that go with them. Main thread only.
//
// Every operation that deletes or replaces files first checks the data folder: it must be an
// absolute path to an existing folder that is neither "/", the home folder, nor the config folder
// or one of its ancestors. Symbolic links are never followed: a link is removed as a link and
// left out of copies.
class GameSnapshots {
 public:
  static constexpr int kSlotCount = 5;
  static constexpr const char* kSnapshotsFolder = "Snapshots";

  struct Folders {
    std::filesystem::path data;
    std::filesystem::path config;
    std::filesystem::path home;
    // A file the process keeps open for appending (the engine log); never copied.
    std::filesystem::path engineLog;
  };

  explicit GameSnapshots(Folders folders);
  // The game's own folders: engine::Application's, $HOME, and "plumvale2.log" in the data folder.
  static GameSnapshots ForThisGame();

  std::filesystem::path SlotFolder(int slot) const;
  // True when slot n holds a complete snapshot.
  bool HasSnapshot(int slot) const;

  // Copies the data folder into slot n. The wallet (when given) writes its balances first; every
  // open database is copied by its own worker, behind what is already queued on it, so the copy
  // holds every earlier write and no sidecar is needed. Written to "Snapshot_<n>.tmp" and renamed
  // when whole: a failure leaves the slot as it was.
  engine::Task<void> Save(int slot, ICredits* wallet);

  // Serves and closes every database, then replaces the data folder's contents (but the
  // snapshots) with slot n's. An empty slot is an error and nothing is changed.
  void Load(int slot);

  // Serves and closes every database, then deletes every entry of the data folder but the
  // "Snapshots" folder; logs "Cleared all data with success!".
  void ClearAllData();

  // Serves and closes every database, then deletes each "*.db" file directly in the data folder
  // with its "-journal", "-wal" and "-shm" files, logging each path.
  void DeleteDatabases();

  // Throws when the data folder is not safe to delete in; every operation above checks first.
  void CheckDataFolder() const;

 private:
  void CheckSlot(int slot) const;
  void ClearDataFolder() const;

  Folders folders;
};

}  // namespace KorvixGames::Database
