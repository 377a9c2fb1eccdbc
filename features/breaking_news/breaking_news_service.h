#pragma once

#include <deque>
#include <memory>

#include "features/breaking_news/breaking_news_locations_config.h"
#include "features/breaking_news/i_breaking_news_service.h"

namespace GameEconomy {
class IGameEconomyController;
}
namespace Plumvale2::SceneManagement {
class ISceneLoader;
}

namespace BreakingNews {

// Tells a cut-scene after each finished stage or tier transition whose (tier, stage) the
// locations table lists, and any cut-scene asked for. One "BreakingNews" scene at a time: a
// request while one is told waits in a queue and opens once that scene has closed.
class BreakingNewsService : public IBreakingNewsService {
 public:
  static constexpr const char* BREAKING_NEWS_SCENE = "BreakingNews";
  static constexpr const char* LOCATIONS_CONFIG_PATH = BreakingNewsLocationsConfig::kPath;

  // Loads the shipped locations table (its errors logged) and joins the economy's
  // OnUpgradeTreeFinished, keeping a callback already set there: it runs first.
  BreakingNewsService(std::shared_ptr<GameEconomy::IGameEconomyController> economy,
                      std::shared_ptr<Plumvale2::SceneManagement::ISceneLoader> sceneLoader);
  // For tests: a table of their own.
  BreakingNewsService(std::shared_ptr<GameEconomy::IGameEconomyController> economy,
                      std::shared_ptr<Plumvale2::SceneManagement::ISceneLoader> sceneLoader,
                      BreakingNewsLocationsConfig locations);
  ~BreakingNewsService() override;
  BreakingNewsService(const BreakingNewsService&) = delete;
  BreakingNewsService& operator=(const BreakingNewsService&) = delete;

  void ShowBreakingNews(std::shared_ptr<const TimelineConfig> config) override;

  // The first GrowTree entry for the economy's current tier and stage, told when there is one.
  void CheckGrowTreeLocation();

  const BreakingNewsLocationsConfig& LocationsConfig() const;
  // Cut-scenes waiting for the one being told.
  std::size_t QueuedCount() const;

 private:
  struct Core;
  std::shared_ptr<Core> core;
};

}  // namespace BreakingNews
