#pragma once

#include <string>

namespace QAToolsPanel {
class QAToolsRegistry;
}

namespace Plumvale2::QATool {

// Category "Landmarks": the landmarks screen present in the scene (ILandmarksScreenQATarget).
class LandmarksQATool {
 public:
  static constexpr const char* kCategory = "Landmarks";
  static constexpr int kRank = 10;
  static void UnlockAll();
  static void Register(QAToolsPanel::QAToolsRegistry& registry);
};

// Category "Breaking News": plays timeline "T1" to "T12" over the game.
class QAToolBreakingNews {
 public:
  static constexpr const char* kCategory = "Breaking News";
  static constexpr const char* kTimelineFolder = "Configs/BreakingNews/Timelines/";
  static constexpr const char* kSceneName = "BreakingNews";
  static void LoadBreakingNews(std::string timelineName);
  static void Register(QAToolsPanel::QAToolsRegistry& registry);
};

}  // namespace Plumvale2::QATool

namespace Plumvale2::LittleBird::QATools {
// Category "LilBird": the little-bird spawner present in the scene (ILittleBirdSpawnerQATarget).
class LittleBirdQATools {
 public:
  static constexpr const char* kCategory = "LilBird";
  static void TryToSpawnLilBird();
  static void Register(QAToolsPanel::QAToolsRegistry& registry);
};
}  // namespace Plumvale2::LittleBird::QATools
