#pragma once

// The economy on the services start-up gives it, for the end-to-end test and the benchmark
// (header only, so it stays out of the library).

#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/fake_ads_service.h"
#include "audio/fake_audio_service.h"
#include "economy/automatic_collector.h"
#include "economy/branch.h"
#include "economy/branch_drm.h"
#include "economy/fake_branch_view.h"
#include "economy/fruit_producer_drm.h"
#include "economy/game_economy_controller.h"
#include "economy/game_state_on_closing.h"
#include "economy/i_branch_view.h"
#include "economy/money_collector_drm.h"
#include "economy/mother_tree.h"
#include "economy/stage_drm.h"
#include "economy/tree_tier.h"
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
#include "overseers/overseer_dao.h"
#include "overseers/overseer_service.h"
#include "storage/credits.h"
#include "storage/credits_dao.h"
#include "storage/database_provider.h"
#include "storage/fake_database_provider.h"
#include "storage/persistent_data.h"
#include "storage/real_world_clocks.h"
#include "storage/resources_credits_config_provider.h"
#include "storage/sql_database.h"
#include "storage/test_environment.h"

namespace plumtest {

// Every numeric value of every table of the saved game, numbers inside stored JSON texts
// included, that is not a finite number at or above 0; "table.column" for each.
inline std::vector<std::string> BadNumbersInFile(const std::string& path) {
  std::vector<std::string> bad;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return {"cannot open " + path};
  std::vector<std::string> tables;
  sqlite3_stmt* list = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &list, nullptr);
  while (sqlite3_step(list) == SQLITE_ROW) tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
  sqlite3_finalize(list);
  if (tables.empty()) bad.push_back("no tables");

  std::function<void(const nlohmann::json&, const std::string&)> checkJson = [&](const nlohmann::json& value,
                                                                                const std::string& where) {
    if (value.is_number() && !(std::isfinite(value.get<double>()) && value.get<double>() >= 0)) bad.push_back(where);
    if (value.is_null()) bad.push_back(where + " (null: how a non-finite number is written)");
    if (value.is_structured())
      for (const auto& item : value.items()) checkJson(item.value(), where + "." + item.key());
  };
  for (const auto& table : tables) {
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table + "\"").c_str(), -1, &rows, nullptr);
    while (sqlite3_step(rows) == SQLITE_ROW) {
      for (int column = 0; column < sqlite3_column_count(rows); ++column) {
        const std::string where = table + "." + sqlite3_column_name(rows, column);
        switch (sqlite3_column_type(rows, column)) {
          case SQLITE_FLOAT:
          case SQLITE_INTEGER: {
            const double value = sqlite3_column_double(rows, column);
            if (!(std::isfinite(value) && value >= 0)) bad.push_back(where + " = " + std::to_string(value));
            break;
          }
          case SQLITE_TEXT: {
            const auto json = nlohmann::json::parse(reinterpret_cast<const char*>(sqlite3_column_text(rows, column)),
                                                    nullptr, false);
            if (!json.is_discarded() && json.is_structured()) checkJson(json, where);
            break;
          }
          case SQLITE_NULL:
            // A REAL column reads NaN back as NULL.
            if (std::string(sqlite3_column_decltype(rows, column) ? sqlite3_column_decltype(rows, column) : "")
                    .find("float") != std::string::npos)
              bad.push_back(where + " is NULL");
            break;
          default:
            break;
        }
      }
    }
    sqlite3_finalize(rows);
  }
  sqlite3_close(db);
  return bad;
}

// The services of one run of the game over the game's own data, on a harness that may outlive
// them (a relaunch builds them again on the same folders), built and registered in start-up's
// order, up to the economy and the power-rain panel. Close() drops them and drains the database as
// a quitting app does; call it after the harness quit (Restart or Quit).
class EconomyStartupServices {
 public:
  explicit EconomyStartupServices(engine::TestHarness& harness) : harness(harness) {}
  ~EconomyStartupServices() { Close(); }
  EconomyStartupServices(const EconomyStartupServices&) = delete;
  EconomyStartupServices& operator=(const EconomyStartupServices&) = delete;

  // Start-up up to the timer system; `resumeAt` is the wall clock when the session-end record is
  // read (the return to the game).
  void StartServices(std::optional<engine::DateTime> resumeAt = std::nullopt) {
    provider = KorvixGames::Database::DatabaseProvider::Create(
        "GameDatabase", DatabasePath(), KorvixGames::Database::DataMigrationOptions::OnlyRegisterVersion, false);
    harness.Await(provider->Initialized());
    harness.StepSeconds(0.2);
    // Every service on one database that counts its requests.
    counting = std::make_shared<FakeDatabaseProvider>(provider);
    database = counting->database;
    ServiceLocator::GameServices::RegisterService<KorvixGames::Database::IDatabase>(database);
    persistentData = harness.Await(KorvixGames::PersistentData::Create(counting));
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
                                                    counting, settings);
    harness.Await(wallet->Init());
    ServiceLocator::GameServices::RegisterService<KorvixGames::ICredits>(wallet);
    // Held weakly: a test may drop the services (a kill) while the relay lives on.
    relay->FocusChanged.Add([target = std::weak_ptr<KorvixGames::Credits>(wallet)](bool focus) {
      if (const auto held = target.lock()) held->OnApplicationFocus(focus);
    });
    relay->Quitting.Add([target = std::weak_ptr<KorvixGames::Credits>(wallet)] {
      if (const auto held = target.lock()) held->OnApplicationQuit();
    });

    overseers = harness.Await(Plumvale2::OverseerService::OverseerService::Create(counting, analytics));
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
    if (counting) {
      if (auto sql = std::dynamic_pointer_cast<KorvixGames::Database::SQLDatabase>(counting->database->inner))
        sql->Shutdown();
    }
    database.reset();
    counting.reset();
    provider.reset();
    relay = nullptr;
  }

  std::string DatabasePath() const { return (harness.PersistentDataPath() / "GameDatabase.db").string(); }

  engine::TestHarness& harness;
  std::shared_ptr<FakeAnalyticsSystem::Journal> calls = std::make_shared<FakeAnalyticsSystem::Journal>();
  std::shared_ptr<FakeAudioService> audio = std::make_shared<FakeAudioService>();
  std::shared_ptr<KorvixGames::Database::DatabaseProvider> provider;
  std::shared_ptr<FakeDatabaseProvider> counting;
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

// The test environment and a harness of its own, under one run's services.
struct EconomyStartupGround {
  EconomyStartupGround(engine::TestHarness::Options options, TestEnvironment::Workers workers)
      : ownEnvironment(workers), ownHarness(options) {}
  TestEnvironment ownEnvironment;
  engine::TestHarness ownHarness;
};

// One run of the game with its own harness: the ground is made before the services and
// undone after them.
class EconomyStartupTestWorld : private EconomyStartupGround, public EconomyStartupServices {
 public:
  explicit EconomyStartupTestWorld(engine::TestHarness::Options options = {},
                                   TestEnvironment::Workers workers = TestEnvironment::Workers::TiedToFrames)
      : EconomyStartupGround(options, workers), EconomyStartupServices(ownHarness) {}
};

// The player's hands on the fixture's economy: a view bound to every active branch (as the visual
// tree does), swipes, and the upgrade panel's purchases (pay first, then grant).
class PanelPlayer {
 public:
  explicit PanelPlayer(EconomyStartupServices& game) : game(game) {}

  double Money() const { return game.wallet->GetCreditValue(GameEconomy::GameEconomyController::SCCredit); }

  void ShowTree() {
    for (const auto& branch : game.economy->GetActiveBranches()) {
      auto& view = views[branch->Name()];
      if (view == nullptr) {
        view = engine::GameObject::Create("Branch_" + branch->Name())->AddComponent<FakeBranchView>();
        branch->BindVisualBranch(view, nullptr);
      }
    }
  }
  void SwipeAll() {
    for (const auto& [name, view] : views) view->Touch();
  }
  // False, buying nothing, when the money does not cover the price.
  bool GrowTree() {
    const double cost = game.economy->GetTreeUpgradeCost();
    const auto next = game.economy->GetNextBranch();
    if (!next || Money() < cost) return false;
    game.wallet->AddCredits(GameEconomy::GameEconomyController::SCCredit, -cost, "grow_tree");
    next->UpgradeItem(1);
    game.economy->UpgradeTree();
    ShowTree();
    return true;
  }
  bool BuyLevel(Plumvale2::Tree::Branch& branch) {
    const double cost = branch.GetUpgradeCost();
    if (Money() < cost) return false;
    game.wallet->AddCredits(GameEconomy::GameEconomyController::SCCredit, -cost, "upgrade_branch");
    branch.UpgradeItem(1);
    return true;
  }
  bool BuyCollectorLevel() {
    const auto collector = game.economy->TouchCollectController();
    const double cost = collector->GetUpgradeCost();
    if (Money() < cost) return false;
    game.economy->ProcessCollectorUpgrade(cost);
    collector->UpgradeItem(1);
    return true;
  }

  EconomyStartupServices& game;
  std::map<std::string, FakeBranchView*> views;
};

// What a start of the game would find of the progress that a kill must keep whole: balances,
// branches (activity, levels and money held), fruit counts, stage levels, the touch collector and
// the overseers. Compared field by field, in memory against the file.
struct SavedProgress {
  std::map<std::string, double> balances;
  std::map<std::string, std::string> levels;  // branches, stages, the touch collector, the overseers
  std::map<std::string, double> held;         // money on each branch
  std::map<std::string, int> fruits;          // fruit on each producer

  // The running game's, as it would be saved now.
  static SavedProgress InMemory(EconomyStartupServices& game) {
    SavedProgress p;
    for (const auto& key : game.wallet->CreditKeys()) p.balances[key] = game.wallet->GetCreditValue(key);
    for (const auto& tier : game.economy->MotherTree()->Tree) {
      for (const auto& stage : tier->Stages) {
        p.levels["stage " + stage.Id] = std::to_string(stage.Level);
        for (const auto& trunk : stage.Trunks)
          for (const auto& branch : trunk.Branches) {
            p.levels["branch " + branch->Name()] = BranchText(branch->IsActive(), branch->UpgradeLevel(),
                                                              branch->MilestoneLevel());
            p.held[branch->Name()] = branch->ProducedProfit();
            p.fruits[branch->GetFruitsProducer().ProducerId()] = branch->GetFruitsProducer().ProducedAmount();
          }
      }
    }
    p.levels["collector"] = std::to_string(game.economy->TouchCollectController()->UpgradeLevel());
    for (const auto& [id, overseer] : *game.overseers->OverseerCollection())
      p.levels["overseer " + id] = OverseerText(overseer->Level(), overseer->TokenCount());
    return p;
  }

  // The file's, read in one go (each read queued before any is awaited, so all see the same
  // moment of the queue).
  static SavedProgress InFile(EconomyStartupServices& game) {
    auto& file = *game.counting->database->inner;
    auto credits = file.GetTable<KorvixGames::CreditsDAO>();
    auto branches = file.GetTable<GameEconomy::BranchDRM>();
    auto fruits = file.GetTable<GameEconomy::FruitProducerDRM>();
    auto stages = file.GetTable<GameEconomy::StageDRM>();
    auto collectors = file.GetTable<GameEconomy::MoneyCollectorDRM>();
    auto overseers = file.GetTable<Plumvale2::OverseerService::OverseerDAO>();
    SavedProgress p;
    for (const auto& row : game.harness.Await(credits)) p.balances[row.CreditId] = row.CreditValue;
    // Balances never written hold their starting values.
    for (const auto& key : game.wallet->CreditKeys()) p.balances.try_emplace(key, game.wallet->GetCreditValue(key));
    for (const auto& row : game.harness.Await(branches)) {
      p.levels["branch " + row.Id] = BranchText(row.IsActive, row.UpgradeLevel, row.MilesToneLevel);
      p.held[row.Id] = row.ProducedProfit;
    }
    for (const auto& row : game.harness.Await(fruits)) p.fruits[row.Id] = row.ProducedAmount;
    for (const auto& row : game.harness.Await(stages)) p.levels["stage " + row.Id] = std::to_string(row.CurrentLevel);
    for (const auto& row : game.harness.Await(collectors)) p.levels["collector"] = std::to_string(row.UpgradeLevel);
    for (const auto& row : game.harness.Await(overseers))
      p.levels["overseer " + row.Id] = OverseerText(row.Level, row.TokenCount);
    return p;
  }

  static std::string BranchText(bool active, int level, int milestone) {
    return std::string(active ? "active" : "idle") + " L" + std::to_string(level) + " M" + std::to_string(milestone);
  }
  static std::string OverseerText(int level, int tokens) {
    return "L" + std::to_string(level) + " T" + std::to_string(tokens);
  }
};

}  // namespace plumtest
