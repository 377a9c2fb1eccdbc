#pragma once

namespace Plumvale2::QATool {

// The little-bird spawner, for a QA command (see i_landmarks_screen_qa_target.h): spawn a bird
// now, whatever the conditions.
class ILittleBirdSpawnerQATarget {
 public:
  virtual ~ILittleBirdSpawnerQATarget() = default;
  virtual void SpawnNow() = 0;
};

}  // namespace Plumvale2::QATool
