/*
 * Connects tester buttons to things a running scene can do: show landmarks at a higher rank, play
 * a news timeline over the game, send out a bird. Each Register ties a static function to its
 * buttons. The target is looked up only when a button is pressed, so registration works before any
 * scene is loaded, and an absent target ends in a logged error.
 */
#include "qa/commands/scene_qa_tools.h"

#include <exception>
#include <memory>
#include <vector>

#include "features/breaking_news/breaking_news_arguments.h"
#include "features/breaking_news/timeline_config_loader.h"
#include "features/breaking_news/timeline_rules.h"
#include "qa/commands/qa_command_needs.h"
#include "qa/targets/i_landmarks_screen_qa_target.h"
#include "qa/targets/i_little_bird_spawner_qa_target.h"
#include "qa/qa_tools_registry.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::QATool {

using QAToolsPanel::Button;

void LandmarksQATool::UnlockAll() {
  if (auto* screen = NeedInScene<ILandmarksScreenQATarget>("UnlockAll", "the landmarks screen in the scene"))
    screen->RefreshEntriesAsRank(kRank);
}

void LandmarksQATool::Register(QAToolsPanel::QAToolsRegistry& registry) {
  registry.Add("UnlockAll", &UnlockAll, {Button(kCategory, "Unlock All Landmarks WIP")});
}

void QAToolBreakingNews::LoadBreakingNews(std::string timelineName) {
  const char* command = "LoadBreakingNews";
  const auto loader = Need<SceneManagement::ISceneLoader>(command, "the scene loader (ISceneLoader)");
  if (!loader) return;
  std::shared_ptr<const ::BreakingNews::TimelineConfig> timeline;
  // The timeline is loaded before the scene loader is told anything, so a failed load leaves the
  // game as it was. The exception's text goes into the error, which names the timeline that was
  // asked for.
  try {
    // The name is appended to the folder as it is: "T3" loads "Configs/BreakingNews/Timelines/T3".
    timeline = ::BreakingNews::TimelineConfigLoader::Load(kTimelineFolder + timelineName,
                                                          ::BreakingNews::TimelineRules::News());
  } catch (const std::exception& error) {
    ReportMissing(command, "the timeline \"" + timelineName + "\" (" + error.what() + ")");
    return;
  }
  auto args = std::make_shared<::BreakingNews::BreakingNewsArguments>();
  args->TimelineConfig = timeline;
  // The arguments are set before the load starts, so they are in place when the new scene asks for
  // them. Additive mode keeps the game scene loaded underneath.
  loader->SetArgumentsForScene(kSceneName, args);
  loader->LoadScene(kSceneName, engine::LoadMode::Additive, args);
}

void QAToolBreakingNews::Register(QAToolsPanel::QAToolsRegistry& registry) {
  std::vector<QAToolsPanel::Declaration> buttons;
  // Twelve buttons share one command and differ in their argument: n = 3 gives the button "Scene
  // 3", which calls LoadBreakingNews with "T3".
  for (int n = 1; n <= 12; ++n)
    buttons.push_back(Button(kCategory, "Scene " + std::to_string(n), {"T" + std::to_string(n)}));
  registry.Add("LoadBreakingNews", &LoadBreakingNews, std::move(buttons));
}

}  // namespace Plumvale2::QATool

namespace Plumvale2::LittleBird::QATools {

void LittleBirdQATools::TryToSpawnLilBird() {
  if (auto* spawner = QATool::NeedInScene<QATool::ILittleBirdSpawnerQATarget>("TryToSpawnLilBird",
                                                                               "the little-bird spawner in the scene"))
    spawner->SpawnNow();
}

void LittleBirdQATools::Register(QAToolsPanel::QAToolsRegistry& registry) {
  registry.Add("TryToSpawnLilBird", &TryToSpawnLilBird, {QAToolsPanel::Button(kCategory, "SpawnLilBird")});
}

}  // namespace Plumvale2::LittleBird::QATools
