// Start-up's first frame to the frame "GameScene" opens, on the full save (every progress row,
// overseers on every tier, the clocks and the session-end record): the services, the timers, the
// consent gate with the platform in charge, the game modules and the economy's Init with its
// offline pay. Left out, as the goal says: the fixed 200 ms pause after the database opens and
// the stand-ins' set delays (remote configuration on its defaults at once, ads loading at once).
// Goal: under 300 ms in release, with the database workers run between the frames (TiedToFrames),
// so each frame sees every request it asked for done and the figure is the start-up's own work.
// The second run has free workers, as in the game: it adds the file's commits, and it is where a
// queue that grows faster than the worker serves it shows up, as a stall.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "ads/ads.h"
#include "bench/full_save.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "engine/test_harness.h"
#include "features/breaking_news/breaking_news_scene.h"
#include "foundation/game_services.h"
#include "foundation/logger_config.h"
#include "foundation/threading_utility.h"
#include "platform/ads/local_ad_sdk.h"
#include "services/analytics/firebase_initializer.h"
#include "services/notifications/game_local_notification_service.h"
#include "startup/app_init/app_initializer.h"
#include "startup/game_scene/game_scene_builder.h"
#include "storage/test_environment.h"

namespace {

using Plumvale2::AppInitializer;

// Far longer than a start takes; a start that needs more is reported, not measured.
constexpr auto kGiveUpAfter = std::chrono::seconds(60);

void ResetProcessState() {
  KorvixGames::MaxMediator::Ads::ResetForTests();
  KorvixGames::Firebase::Analytics::Wrappers::FirebaseInitializer::ResetForTests();
  Plumvale2::LocalNotification::GameLocalNotificationService::ResetForTests();
  AppInitializer::ResetForTests();
  KorvixGames::ThreadingUtility::ResetForTests();
}

template <plumtest::TestEnvironment::Workers kWorkers>
void BM_StartupToGameScene(benchmark::State& state) {
  const auto& save = Plumvale2::Bench::FullSave::Get();
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto environment = std::make_unique<plumtest::TestEnvironment>(kWorkers);
    auto harness = std::make_unique<engine::TestHarness>();
    save.CopyTo(harness->PersistentDataPath());
    ResetProcessState();
    Plumvale2::GameSceneBuilder::Register();
    BreakingNews::BreakingNewsScene::Register();
    AppInitializer::Platforms platforms = AppInitializer::Platforms::Local();
    platforms.remoteConfig = nullptr;
    platforms.adSdk = [] {
      auto sdk = std::make_shared<platform::LocalAdSdk>(true);
      sdk->script.loadSeconds = 0;
      return sdk;
    };
    AppInitializer::Options options;
    options.databasePauseSeconds = 0;
    auto* startup = engine::GameObject::Create("AppInitializer")
                        ->AddComponent<AppInitializer>(KorvixGames::LoggerConfig{}, std::move(platforms),
                                                       AppInitializer::ConsentGate{false, [] { return true; },
                                                                                   [] { return true; }},
                                                       options);
    state.ResumeTiming();
    frames = 0;
    const auto giveUp = std::chrono::steady_clock::now() + kGiveUpAfter;
    bool stalled = false;
    while (!engine::SceneManager::IsLoaded(Plumvale2::GameSceneBuilder::kSceneName) && !startup->Failure() &&
           !(stalled = std::chrono::steady_clock::now() > giveUp)) {
      harness->Step();
      ++frames;
    }
    state.PauseTiming();
    std::string error;
    if (startup->Failure()) error = "start-up failed: " + startup->Failure()->message;
    if (stalled) error = "start-up stalled at " + startup->CurrentStep();
    AppInitializer::FinishQuit([&] { harness->Quit(); });
    ServiceLocator::GameServices::Clear();
    harness.reset();
    environment.reset();
    ResetProcessState();
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.ResumeTiming();
  }
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_StartupToGameScene<plumtest::TestEnvironment::Workers::TiedToFrames>)
    ->Name("BM_StartupToGameScene")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_StartupToGameScene<plumtest::TestEnvironment::Workers::Free>)
    ->Name("BM_StartupToGameScene/FreeWorkers")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
