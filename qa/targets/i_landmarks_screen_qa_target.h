#pragma once

// What a QA command asks of an object of the scene is an interface the screen's own component
// implements: the command finds it at run time and, when none is present, names what it lacked
// and does nothing. Header only and dependent on nothing, so screens implement it without
// linking the QA tools.

namespace Plumvale2::QATool {

// The landmarks screen: refresh every entry's title and buy button as if the player's rank were
// `rank`, storing nothing.
class ILandmarksScreenQATarget {
 public:
  virtual ~ILandmarksScreenQATarget() = default;
  virtual void RefreshEntriesAsRank(int rank) = 0;
};

}  // namespace Plumvale2::QATool
