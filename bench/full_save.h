#pragma once

// The persistent-data folder of a game played to the end of the tree and quit: every progress row
// present (tree, tiers, stages, branches, fruit, touch collector), the wallet, the overseers on
// every tier, the wall-clock clocks and the session-end record with power rain falling. Built
// once per process by playing the game, since a hand-written save would drift from what the game
// writes. Header only, shared by the benchmarks.

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "bench/grown_game.h"
#include "engine/date_time.h"
#include "engine/utc_clock.h"

namespace Plumvale2::Bench {

class FullSave {
 public:
  static const FullSave& Get() {
    static const FullSave save;
    return save;
  }

  // Copies the saved files into `dataFolder` (an empty persistent-data folder).
  void CopyTo(const std::filesystem::path& dataFolder) const {
    std::filesystem::copy(folder, dataFolder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }

  std::filesystem::path folder;
  // The wall clock when the game quit (the record's quit time).
  engine::DateTime quitTime;
  int activeBranches = 0;

 private:
  FullSave() {
    folder = std::filesystem::temp_directory_path() / ("plumvale2-full-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    GrownGame world;
    activeBranches = static_cast<int>(world.views.size());
    quitTime = engine::UtcClock::Now();
    // Quit saves, then the database drains as a quitting app does.
    world.harness.Quit();
    world.game.Close();
    std::filesystem::copy(world.harness.PersistentDataPath(), folder, std::filesystem::copy_options::recursive);
  }
  ~FullSave() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

}  // namespace Plumvale2::Bench
