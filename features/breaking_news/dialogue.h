#pragma once

#include <string>

namespace BreakingNews {

// One line of a shot.
struct Dialogue {
  std::string Sentence;  // localization key
  std::string ActorTag;  // the scene tag of the actor who speaks
  int Delay = 0;         // seconds to wait after the line has been shown
};

}  // namespace BreakingNews
