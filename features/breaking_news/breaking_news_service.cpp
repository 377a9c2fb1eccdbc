#include "features/breaking_news/breaking_news_service.h"

#include <functional>
#include <utility>

#include "economy/i_game_economy_controller.h"
#include "economy/tree_tier.h"
#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/spawn.h"
#include "features/breaking_news/breaking_news_arguments.h"
#include "features/breaking_news/breaking_news_tree_upgrade_location_entry.h"
#include "startup/i_scene_loader.h"

namespace BreakingNews {

struct BreakingNewsService::Core {
  BreakingNewsLocationsConfig breakingNewsLocationsConfig;
  std::shared_ptr<Plumvale2::SceneManagement::ISceneLoader> sceneLoader;
  std::weak_ptr<GameEconomy::IGameEconomyController> gameEconomyController;
  std::deque<std::shared_ptr<const TimelineConfig>> queue;
  // A news scene is open, or about to open.
  bool telling = false;

  void Show(const std::shared_ptr<Core>& self, std::shared_ptr<const TimelineConfig> config) {
    if (!config) return;
    if (telling) {
      queue.push_back(std::move(config));
      return;
    }
    Open(self, std::move(config));
  }

  void CheckGrowTreeLocation(const std::shared_ptr<Core>& self) {
    const auto economy = gameEconomyController.lock();
    if (!economy) return;
    const auto tier = economy->GetCurrentTier();
    if (!tier) return;
    for (const auto& entry : breakingNewsLocationsConfig.LocationEntries) {
      const auto* upgrade = dynamic_cast<const BreakingNewsTreeUpgradeLocationEntry*>(entry.get());
      if (upgrade == nullptr || upgrade->Location != BreakingNewsLocations::GrowTree) continue;
      if (upgrade->Tier != tier->TierConfig.Name || upgrade->Stage != tier->CurrentStage) continue;
      Show(self, upgrade->TimelineConfig);
      return;
    }
  }

  void Open(const std::shared_ptr<Core>& self, std::shared_ptr<const TimelineConfig> config) {
    telling = true;
    auto arguments = std::make_shared<BreakingNewsArguments>();
    arguments->TimelineConfig = std::move(config);
    arguments->OnEnded = [weak = std::weak_ptr<Core>(self)] {
      if (auto core = weak.lock()) core->Ended(core);
    };
    sceneLoader->SetArgumentsForScene(BREAKING_NEWS_SCENE, arguments);
    sceneLoader->LoadScene(BREAKING_NEWS_SCENE, engine::LoadMode::Additive);
  }

  void Ended(const std::shared_ptr<Core>& self) {
    if (queue.empty()) {
      telling = false;
      return;
    }
    auto next = queue.front();
    queue.pop_front();
    engine::Spawn(OpenWhenClosed(self, std::move(next)), "the next breaking news");
  }

  // The scene that ended is still being unloaded: the next one opens once it is gone.
  static engine::Task<void> OpenWhenClosed(std::weak_ptr<Core> weak, std::shared_ptr<const TimelineConfig> config) {
    while (true) {
      auto core = weak.lock();
      if (!core) co_return;
      if (!core->sceneLoader->IsSceneLoaded(BREAKING_NEWS_SCENE)) {
        core->Open(core, std::move(config));
        co_return;
      }
      core.reset();
      co_await engine::NextFrame();
    }
  }
};

BreakingNewsService::BreakingNewsService(std::shared_ptr<GameEconomy::IGameEconomyController> economy,
                                         std::shared_ptr<Plumvale2::SceneManagement::ISceneLoader> sceneLoader)
    : BreakingNewsService(std::move(economy), std::move(sceneLoader), BreakingNewsLocationsConfig::Load()) {}

BreakingNewsService::BreakingNewsService(std::shared_ptr<GameEconomy::IGameEconomyController> economy,
                                         std::shared_ptr<Plumvale2::SceneManagement::ISceneLoader> sceneLoader,
                                         BreakingNewsLocationsConfig locations)
    : core(std::make_shared<Core>()) {
  core->breakingNewsLocationsConfig = std::move(locations);
  core->sceneLoader = std::move(sceneLoader);
  core->gameEconomyController = economy;
  for (const auto& error : core->breakingNewsLocationsConfig.Errors)
    engine::Log::Error("[BREAKING-NEWS] " + error + "; that cut-scene is not played");
  if (!economy) return;
  auto& finished = economy->OnUpgradeTreeFinished();
  // The economy outlives the service at quit: the callback holds the core weakly.
  finished = [previous = std::move(finished), weak = std::weak_ptr<Core>(core)]() {
    if (previous) previous();
    if (auto self = weak.lock()) self->CheckGrowTreeLocation(self);
  };
}

BreakingNewsService::~BreakingNewsService() = default;

void BreakingNewsService::ShowBreakingNews(std::shared_ptr<const TimelineConfig> config) {
  core->Show(core, std::move(config));
}

void BreakingNewsService::CheckGrowTreeLocation() { core->CheckGrowTreeLocation(core); }

const BreakingNewsLocationsConfig& BreakingNewsService::LocationsConfig() const { return core->breakingNewsLocationsConfig; }

std::size_t BreakingNewsService::QueuedCount() const { return core->queue.size(); }

}  // namespace BreakingNews
