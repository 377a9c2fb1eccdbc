#pragma once

// `plumvale2 --open NAME`: once the game scene has started, one of its screens is opened, so a
// person or a script can look at it without playing up to it.

#include <string>
#include <vector>

namespace app {

class ScreenOpener {
 public:
  // The names --open takes, in the order the usage lists them.
  static const std::vector<std::string>& Names();
  static bool IsKnown(const std::string& name);

  // Marks the intro as seen (a first launch would play it over the screen) and leaves a kept
  // object that opens the screen a few frames after "GameScene" has started.
  static void Install(const std::string& name);
};

}  // namespace app
