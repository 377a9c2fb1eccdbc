#pragma once

namespace Plumvale2::SceneManagement {

// The base of every argument record that an opener hands to the scene it opens. A record is made
// for one opening and never stored on disk; each popup derives its own with public fields, and
// the reader down-casts (a record of another type counts as absent).
class SceneArguments {
 public:
  virtual ~SceneArguments() = default;
};

}  // namespace Plumvale2::SceneManagement
