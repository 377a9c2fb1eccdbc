#pragma once

namespace BreakingNews::BreakingNewsScene {

// Registers the scene "BreakingNews".
void Register();

}  // namespace BreakingNews::BreakingNewsScene
