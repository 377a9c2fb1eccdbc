#pragma once

namespace BreakingNews {

// What a tutorial timeline can wait for.
enum class TutorialEvent { SwipeEvent = 0 };

}  // namespace BreakingNews
