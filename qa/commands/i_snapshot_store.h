#pragma once

#include <string>

namespace KorvixGames::Database::Tools {

// The storage work behind the "database" QA commands, served by the storage layer and
// registered in the service locator. Every operation first drains and closes every open
// database (its queued writes land first); afterwards the databases refuse requests until the
// application quits. A failed operation throws with a reason and leaves what it could not finish
// as it was.
class ISnapshotStore {
 public:
  static constexpr int kFirstSlot = 1;
  static constexpr int kLastSlot = 5;

  virtual ~ISnapshotStore() = default;

  // Drains and closes every open database, as each operation below does first.
  virtual void ShutdownAll() = 0;

  // Deletes every database file (with its journal sidecars) directly in the persistent-data
  // folder, logging each path.
  virtual void ClearDatabases() = 0;
  // Deletes every folder and file directly in the persistent-data folder except the snapshot
  // folder, then logs "Cleared all data with success!".
  virtual void ClearPersistentFiles() = 0;
  // Slot n (kFirstSlot ... kLastSlot) holds a complete snapshot.
  virtual bool SlotExists(int slot) const = 0;
  // Replaces slot n with a consistent copy of the persistent data (not the snapshots themselves).
  virtual void SaveSnapshot(int slot) = 0;
  // Deletes slot n when it exists.
  virtual void ClearSnapshot(int slot) = 0;
  // Replaces the persistent data with slot n; an empty slot throws and changes nothing.
  virtual void LoadSnapshot(int slot) = 0;
};

}  // namespace KorvixGames::Database::Tools
