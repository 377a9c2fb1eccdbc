#pragma once

#include <string>

namespace KorvixGames::Firebase::Analytics::Wrappers {

// The calling thread's stack, one frame a line (module, symbol when exported, offset), innermost
// first, leaving out this function and the `skip` frames above it.
std::string CurrentStackTrace(int skip = 0);

}  // namespace KorvixGames::Firebase::Analytics::Wrappers
