/*
 * Switches its own game object off when the component starts.
 */
#include "tree_view/debug_console.h"

#include "engine/game_object.h"

namespace Plumvale2 {

void DebugConsole::Start() { gameObject()->SetActive(false); }

}  // namespace Plumvale2
