#pragma once

// The QA tools' snapshot slots over the game's own snapshots of its data folder.

#include <memory>

#include "qa/commands/i_snapshot_store.h"
#include "storage/game_snapshots.h"

namespace KorvixGames {
class ICredits;
}

namespace Plumvale2 {

class GameSnapshotStore final : public KorvixGames::Database::Tools::ISnapshotStore {
 public:
  // The wallet writes its balances before each save, so a snapshot holds the latest ones.
  explicit GameSnapshotStore(std::shared_ptr<KorvixGames::ICredits> wallet);

  void ShutdownAll() override;
  void ClearDatabases() override;
  void ClearPersistentFiles() override;
  bool SlotExists(int slot) const override;
  // The copy waits for each database's worker, so it finishes frames later; a failure is logged.
  void SaveSnapshot(int slot) override;
  void ClearSnapshot(int slot) override;
  void LoadSnapshot(int slot) override;

 private:
  std::shared_ptr<KorvixGames::ICredits> wallet;
  KorvixGames::Database::GameSnapshots snapshots;
};

}  // namespace Plumvale2
