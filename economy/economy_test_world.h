#pragma once

// What the economy tests share (header only, so it stays out of the library).

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "economy/branch_config.h"
#include "economy/branch_product_config.h"
#include "economy/fake_game_state_on_closing.h"
#include "economy/fruit_producer_drm.h"
#include "economy/i_game_state_on_closing.h"
#include "economy/i_produceable.h"
#include "engine/game_object.h"
#include "engine/test_harness.h"
#include "foundation/application_state_relay.h"
#include "foundation/game_services.h"
#include "foundation/threading_utility.h"
#include "foundation/timer_listener.h"
#include "foundation/timer_system.h"
#include "storage/database_provider.h"
#include "storage/i_database.h"
#include "storage/real_world_clocks.h"
#include "storage/sql_database.h"
#include "storage/test_environment.h"

namespace plumtest {

inline engine::DateTime At(int minute, double second) {
  return engine::DateTime(2026, 1, 1, 12, minute, 0, engine::DateTimeKind::Utc).AddSeconds(second);
}

// A branch of money cycle `timeRate` s whose fruit, credit "Fruit_<name>", grows every `fruitTime` s.
inline std::shared_ptr<const Plumvale2::Tree::BranchConfig> MakeBranchConfig(std::string name, int timeRate = 10,
                                                                             double baseProfit = 1,
                                                                             float fruitTime = 20,
                                                                             int fruitCapacity = 3) {
  auto fruit = std::make_shared<Plumvale2::Tree::BranchProductConfig>();
  fruit->Name = "Fruit" + name;
  fruit->ProductId = "Fruit_" + name;
  fruit->BaseTime = fruitTime;
  fruit->AutoCollectTime = 1;
  fruit->icon = "icon_" + name;
  auto config = std::make_shared<Plumvale2::Tree::BranchConfig>();
  config->Name = std::move(name);
  config->BaseCost = 100;
  config->UpgradeCoefficient = 1.07;
  config->BaseProfit = baseProfit;
  config->TimeRate = timeRate;
  config->ProductConfig = fruit;
  config->VisualProductsCapacity = fruitCapacity;
  return config;
}

// The pieces a branch stands on, as start-up makes them: the game database, the timer system
// with its clocks stored there, the session-end record (a fake) and an application relay, all
// in the service locator. Restart() quits and relaunches on the same files.
class EconomyTestWorld {
 public:
  EconomyTestWorld() { Launch(); }
  ~EconomyTestWorld() { Close(); }
  EconomyTestWorld(const EconomyTestWorld&) = delete;
  EconomyTestWorld& operator=(const EconomyTestWorld&) = delete;

  // The application quits (its handlers save), then the game opens again on the same files.
  void Restart() {
    harness.Restart();
    Close();
    KorvixGames::ThreadingUtility::ResetForTests();
    Launch();
  }

  // What the economy does on a producer's OnProductionUpdate: the row written whole.
  void PersistFruits(Plumvale2::Tree::IProduceable& producer) {
    static_cast<void>(database->InsertData(::GameEconomy::FruitProducerDRM{
        producer.ProducerId(), producer.ProductionCapacity(), producer.ProducedAmount()}));
  }

  std::optional<::GameEconomy::FruitProducerDRM> StoredFruitRow(const std::string& id) {
    return harness.Await(database->GetObjectOrDefault<::GameEconomy::FruitProducerDRM>("Id", id));
  }

  TestEnvironment env;
  engine::TestHarness harness;
  std::shared_ptr<KorvixGames::Database::DatabaseProvider> provider;
  std::shared_ptr<KorvixGames::Database::IDatabase> database;
  std::shared_ptr<Plumvale2::Timer::TimerSystem> timers;
  std::shared_ptr<FakeGameStateOnClosing> sessionEnd = std::make_shared<FakeGameStateOnClosing>();
  KorvixGames::ApplicationStateRelay* relay = nullptr;

 private:
  void Launch() {
    provider = KorvixGames::Database::DatabaseProvider::Create(
        "GameDatabase", (harness.PersistentDataPath() / "GameDatabase.db").string(),
        KorvixGames::Database::DataMigrationOptions::Ignore, false);
    database = provider->GetDatabase(false);
    ServiceLocator::GameServices::RegisterService<KorvixGames::Database::IDatabase>(database);
    auto* listener = engine::GameObject::Create("Startup")->AddComponent<Plumvale2::Timer::TimerListener>();
    timers =
        std::make_shared<Plumvale2::Timer::TimerSystem>(&KorvixGames::Clock::RealWorldClocks::CreateForGameDatabase);
    harness.Await(timers->Init(listener));
    ServiceLocator::GameServices::RegisterService<Plumvale2::Timer::ITimerSystem>(timers);
    ServiceLocator::GameServices::RegisterService<Plumvale2::OffGameTimer::IGameStateOnClosing>(sessionEnd);
    relay = engine::GameObject::Create("ApplicationState")->AddComponent<KorvixGames::ApplicationStateRelay>();
  }
  void Close() {
    ServiceLocator::GameServices::Clear();
    timers.reset();
    if (auto sql = std::dynamic_pointer_cast<KorvixGames::Database::SQLDatabase>(database)) sql->Shutdown();
    database.reset();
    provider.reset();
  }
};

}  // namespace plumtest
