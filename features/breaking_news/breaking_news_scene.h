#pragma once

namespace engine {
class Scene;
}

namespace BreakingNews::BreakingNewsScene {

inline constexpr const char* kSceneName = "BreakingNews";
// Above the game's canvases, below the application popups.
inline constexpr int kSortingOrder = 60;

// Registers the builder of "BreakingNews" with the current runtime's scene manager.
void Register();
// The television with its studio and field shots, the anchor and the reporter with their
// balloons, the banner, the skip button "BreakingNewsSkipButton" (hidden until its signal) and
// the timeline object "BreakingNewsTimeline"; the cut-scene comes from the scene's record.
void Build(engine::Scene& scene);

}  // namespace BreakingNews::BreakingNewsScene
