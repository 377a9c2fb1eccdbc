#pragma once

namespace BreakingNews {

// Where in the game a cut-scene is told.
enum class BreakingNewsLocations { GrowTree = 0 };

}  // namespace BreakingNews
