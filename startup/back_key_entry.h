#pragma once

#include "startup/back_key_action.h"

namespace Plumvale2 {

// One handler on the back-key stack.
struct BackKeyEntry {
  // Qualified: the member takes the type's name, as the game's code spells it.
  ::Plumvale2::BackKeyAction BackKeyAction;
  // Seconds of real time the key stays locked after this entry has run.
  float Delay = 0;
};

}  // namespace Plumvale2
