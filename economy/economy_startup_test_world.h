#pragma once

// The economy on the services start-up gives it, for the end-to-end test and the benchmark
// (header only, so it stays out of the library).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/fake_ads_service.h"
#include "audio/fake_audio_service.h"
#include "economy/automatic_collector.h"
#include "economy/fake_branch_view.h"
#include "economy/game_economy_controller.h"
#include "economy/game_state_on_closing.h"
#include "economy/i_branch_view.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/test_harness.h"
#include "engine/utc_clock.h"
#include "features/power_rain_controller.h"
#include "foundation/analytics_service.h"
#include "foundation/analytics_settings_provider.h"
#include "foundation/application_state_relay.h"
#include "foundation/fake_analytics_system.h"
#include "foundation/fake_logger.h"
#include "foundation/game_services.h"
#include "foundation/kx_event_manager.h"
#include "foundation/threading_utility.h"
#include "foundation/timer_listener.h"
#include "foundation/timer_system.h"
#include "overseers/overseer_service.h"
#include "storage/credits.h"
#include "storage/database_provider.h"
#include "storage/persistent_data.h"
#include "storage/real_world_clocks.h"
#include "storage/resources_credits_config_provider.h"
#include "storage/sql_database.h"
#include "storage/test_environment.h"

namespace plumtest {

// A harness and the services of one run of the game over the game's own data, built and
// registered in start-up's order, up to the economy and the power-rain panel. Close() drops them
// and drains the database as a quitting app does; call it after the harness quit (Restart or
// Quit).
class EconomyStartupTestWorld {
 public:
  explicit EconomyStartupTestWorld(engine::TestHarness::Options options = {},
                                   TestEnvironment::Workers workers = TestEnvironment::Workers::TiedToFrames)
      : env(workers), harness(options) {}
  ~EconomyStartupTestWorld() { Close(); }
  EconomyStartupTestWorld(const EconomyStartupTestWorld&) = delete;
  EconomyStartupTestWorld& operator=(const EconomyStartupTestWorld&) = delete;

  // Start-up up to the timer system; `resumeAt` is the wall clock when the session-end record is
  // read (the return to the game).
  void StartServices(std::optional<engine::DateTime> resumeAt = std::nullopt) {
    provider = KorvixGames::Database::DatabaseProvider::Create(
        "GameDatabase", DatabasePath(), KorvixGames::Database::DataMigrationOptions::OnlyRegisterVersion, false);
    harness.Await(provider->Initialized());
    harness.StepSeconds(0.2);
    database = provider->GetDatabase(false);
    ServiceLocator::GameServices::RegisterService<KorvixGames::Database::IDatabase>(database);
    persistentData = harness.Await(KorvixGames::PersistentData::Create(provider));
    ServiceLocator::GameServices::RegisterService<KorvixGames::IPersistentData>(persistentData);

    auto* kept = engine::GameObject::Create("ApplicationState");
    relay = kept->AddComponent<KorvixGames::ApplicationStateRelay>();
    if (resumeAt) engine::UtcClock::SetFake(*resumeAt);
    sessionEnd = std::make_shared<Plumvale2::OffGameTimer::GameStateOnClosing>(
        persistentData, relay, [] { return true; }, [] {
          const auto economy = ServiceLocator::GameServices::GetService<GameEconomy::IGameEconomyController>();
          return economy ? economy->PowerRainStateSource() : nullptr;
        });
    ServiceLocator::GameServices::RegisterService<Plumvale2::OffGameTimer::IGameStateOnClosing>(sessionEnd);

    analytics = std::make_shared<KorvixGames::AnalyticsService>(std::make_shared<FakeLogger>());
    analytics->AddAnalyticsSystem(std::make_shared<FakeAnalyticsSystem>("backend", calls));
    ServiceLocator::GameServices::RegisterService<KorvixGames::IAnalytics>(analytics);
    auto settings = std::make_shared<Plumvale2::AnalyticsSettingsProvider>(
        analytics, std::vector<std::string>{"tree_interactions", "collect_fruits", "touch_collector_upgrade",
                                            "grow_tree", "upgrade_branch"});
    ServiceLocator::GameServices::RegisterService<Plumvale2::IAnalyticsSettingsProvider>(settings);
    wallet = std::make_shared<KorvixGames::Credits>(std::make_shared<KorvixGames::ResourcesCreditsConfigProvider>(),
                                                    provider, settings);
    harness.Await(wallet->Init());
    ServiceLocator::GameServices::RegisterService<KorvixGames::ICredits>(wallet);
    relay->FocusChanged.Add([target = wallet.get()](bool focus) { target->OnApplicationFocus(focus); });
    relay->Quitting.Add([target = wallet.get()] { target->OnApplicationQuit(); });

    overseers = harness.Await(Plumvale2::OverseerService::OverseerService::Create(provider, analytics));
    ServiceLocator::GameServices::RegisterService<Plumvale2::OverseerService::IOverseerService>(overseers);
    ServiceLocator::GameServices::RegisterService<KxAudioService::IAudioService>(audio);
    ServiceLocator::GameServices::RegisterService<KXUnity::Events::IEventManager>(
        std::make_shared<KXUnity::Events::KXEventManager>());

    auto* listener = kept->AddComponent<Plumvale2::Timer::TimerListener>();
    timers =
        std::make_shared<Plumvale2::Timer::TimerSystem>(&KorvixGames::Clock::RealWorldClocks::CreateForGameDatabase);
    harness.Await(timers->Init(listener));
    ServiceLocator::GameServices::RegisterService<Plumvale2::Timer::ITimerSystem>(timers);
  }

  // The game modules: the ads service, the automatic collector, then the economy, registered
  // before its Init is awaited; then the power-rain panel starting.
  void StartEconomy() {
    ServiceLocator::GameServices::RegisterService<Plumvale2::Ads::IAdsService>(std::make_shared<FakeAdsService>());
    collector = std::make_shared<GameEconomy::AutomaticCollector>();
    ServiceLocator::GameServices::RegisterService<GameEconomy::IAutomaticCollector>(collector);
    economy = std::make_shared<GameEconomy::GameEconomyController>(relay);
    ServiceLocator::GameServices::RegisterService<GameEconomy::IGameEconomyController>(economy);
    harness.Await(economy->Init());
    economy->PowerRainController()->CheckPowerRainTimers();
  }

  void Close() {
    economy.reset();
    collector.reset();
    ServiceLocator::GameServices::Clear();
    overseers.reset();
    wallet.reset();
    sessionEnd.reset();
    timers.reset();
    persistentData.reset();
    if (auto sql = std::dynamic_pointer_cast<KorvixGames::Database::SQLDatabase>(database)) sql->Shutdown();
    database.reset();
    provider.reset();
    relay = nullptr;
  }

  std::string DatabasePath() const { return (harness.PersistentDataPath() / "GameDatabase.db").string(); }

  TestEnvironment env;
  engine::TestHarness harness;
  std::shared_ptr<FakeAnalyticsSystem::Journal> calls = std::make_shared<FakeAnalyticsSystem::Journal>();
  std::shared_ptr<FakeAudioService> audio = std::make_shared<FakeAudioService>();
  std::shared_ptr<KorvixGames::Database::DatabaseProvider> provider;
  std::shared_ptr<KorvixGames::Database::IDatabase> database;
  std::shared_ptr<KorvixGames::PersistentData> persistentData;
  KorvixGames::ApplicationStateRelay* relay = nullptr;
  std::shared_ptr<Plumvale2::OffGameTimer::GameStateOnClosing> sessionEnd;
  std::shared_ptr<KorvixGames::AnalyticsService> analytics;
  std::shared_ptr<KorvixGames::Credits> wallet;
  std::shared_ptr<Plumvale2::OverseerService::OverseerService> overseers;
  std::shared_ptr<Plumvale2::Timer::TimerSystem> timers;
  std::shared_ptr<GameEconomy::AutomaticCollector> collector;
  std::shared_ptr<GameEconomy::GameEconomyController> economy;
};

}  // namespace plumtest
