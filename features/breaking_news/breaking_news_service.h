/*
 * Puts a concrete service behind IBreakingNewsService. It holds shared ownership of the economy
 * and the scene loader, so both objects live at least as long as the service that was built with
 * them.
 */
#pragma once

#include <memory>

#include "economy/i_game_economy_controller.h"
#include "features/breaking_news/i_breaking_news_service.h"
#include "startup/i_scene_loader.h"

namespace BreakingNews {

class BreakingNewsService : public IBreakingNewsService {
 public:
  BreakingNewsService(std::shared_ptr<GameEconomy::IGameEconomyController> economy,
                      std::shared_ptr<Plumvale2::SceneManagement::ISceneLoader> sceneLoader);
  void ShowBreakingNews(std::shared_ptr<const TimelineConfig> config) override;

 private:
  std::shared_ptr<GameEconomy::IGameEconomyController> economy;
  std::shared_ptr<Plumvale2::SceneManagement::ISceneLoader> sceneLoader;
};

}  // namespace BreakingNews
