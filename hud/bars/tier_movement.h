/*
 * Names the two directions a tier button can ask for.
 */
#pragma once

namespace Plumvale2::Hud {

enum class TierMovement { Up = 0, Down = 1 };

}  // namespace Plumvale2::Hud
