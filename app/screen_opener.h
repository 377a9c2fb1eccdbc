#pragma once

// `plumvale2 --open NAME`: once the game scene has started, one of its screens is opened, so a
// person or a script can look at it without playing up to it.

#include <optional>
#include <string>
#include <vector>

namespace app {

class ScreenOpener {
 public:
  // What one NAME asks for: a screen, and for the names that take one, what follows the colon
  // ("assign:1": the assign popup of tier 1; "gacha:ID", "manager-popup:ID": that overseer's).
  struct Request {
    std::string screen;
    std::string argument;
    int tier = -1;  // assign: the tier
  };

  // Exit status of a run whose screen could not be opened (the usage error's).
  static constexpr int kFailedExitCode = 2;

  // The names --open takes, in the order the usage lists them; those with an argument as
  // "assign:N", "gacha:ID", "manager-popup:ID".
  static const std::vector<std::string>& Names();
  // The request `name` makes, or nullopt with the reason in `why` (when given).
  static std::optional<Request> Parse(const std::string& name, std::string* why = nullptr);
  static bool IsKnown(const std::string& name) { return Parse(name).has_value(); }

  // Marks the intro as seen (a first launch would play it over the screen) and leaves a kept
  // object that opens the screen a few frames after "GameScene" has started. A screen that
  // cannot be opened there (a tier the tree does not have, an overseer unknown or locked) is an
  // error line naming it; nothing opens and the game quits with kFailedExitCode.
  static void Install(const std::string& name);
  // 0 until an installed opener has failed.
  static int ExitCode();
};

}  // namespace app
