#pragma once

// What the QA commands ask of objects of the scene that their own screens provide. A screen's
// component implements the interface; the command finds it at run time and, when none is
// present, names what it lacked and does nothing.

namespace Plumvale2::QATool {

// The landmarks screen: refresh every entry's title and buy button as if the player's rank were
// `rank`, storing nothing.
class ILandmarksScreenQATarget {
 public:
  virtual ~ILandmarksScreenQATarget() = default;
  virtual void RefreshEntriesAsRank(int rank) = 0;
};

// The little-bird spawner: spawn a bird now.
class ILittleBirdSpawnerQATarget {
 public:
  virtual ~ILittleBirdSpawnerQATarget() = default;
  virtual void SpawnNow() = 0;
};

}  // namespace Plumvale2::QATool
