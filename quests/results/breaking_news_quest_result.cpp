/*
 * Turns a result entry into a news item: the entry is cast to its payload class, its timeline is
 * loaded by path, and the loaded config goes to the breaking-news service. A step that fails logs
 * and returns early.
 */
#include "quests/results/breaking_news_quest_result.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/log.h"
#include "features/breaking_news/i_breaking_news_service.h"
#include "features/breaking_news/timeline_config_loader.h"
#include "foundation/game_services.h"
#include "quests/breaking_news_quest_result_entry.h"

namespace Plumvale2::GameQuests::QuestResults {

void BreakingNewsQuestResult::Activate(const Quests::QuestResultEntry& entry) {
  const auto* news = dynamic_cast<const BreakingNewsQuestResultEntry*>(&entry);
  if (news == nullptr) {
    engine::Log::Error("[QUEST-RESULTS] An OpenBreakingNews result is not a BreakingNewsQuestResultEntry; skipped");
    return;
  }
  // Set before the service lookup and the load, so it also changes when no news is shown. It is a
  // copy and does not need the caller's entry to stay alive.
  resultConfig = std::make_shared<const BreakingNewsQuestResultEntry>(*news);
  auto service = ServiceLocator::GameServices::GetService<BreakingNews::IBreakingNewsService>();
  if (!service) {
    if (std::exchange(missingLogged, true)) return;
    engine::Log::Error("[QUEST-RESULTS] IBreakingNewsService is not registered; the news is not shown");
    return;
  }
  std::shared_ptr<const BreakingNews::TimelineConfig> config;
  try {
    config = BreakingNews::TimelineConfigLoader::Load(news->TimelineConfig, BreakingNews::TimelineRules::News());
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("[QUEST-RESULTS] ") + error.what() + "; the news is not shown");
    return;
  }
  service->ShowBreakingNews(std::move(config));
}

}  // namespace Plumvale2::GameQuests::QuestResults
