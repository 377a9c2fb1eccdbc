/*
 * Takes both shared pointers by value and moves them into the service's fields, so the service
 * co-owns the economy and the scene loader.
 */
#include "features/breaking_news/breaking_news_service.h"

#include <utility>

namespace BreakingNews {

BreakingNewsService::BreakingNewsService(std::shared_ptr<GameEconomy::IGameEconomyController> economy,
                                         std::shared_ptr<Plumvale2::SceneManagement::ISceneLoader> sceneLoader)
    : economy(std::move(economy)), sceneLoader(std::move(sceneLoader)) {}

void BreakingNewsService::ShowBreakingNews(std::shared_ptr<const TimelineConfig>) {}

}  // namespace BreakingNews
