#pragma once

// A relaunch of the game on the full save after some time away: the save copied into a fresh
// persistent-data folder, the harness clock at the return, and start-up's services running up to
// the economy, whose Init is left to the benchmark. Header only, shared by the benchmarks.

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "bench/full_save.h"
#include "bench/grown_game.h"
#include "bench/paced_frames.h"
#include "economy/automatic_collector.h"
#include "ads/fake_ads_service.h"
#include "economy/economy_startup_test_world.h"
#include "storage/test_environment.h"
#include "economy/game_economy_controller.h"
#include "economy/game_state_on_closing.h"
#include "economy/tree_drm.h"
#include "engine/date_time.h"
#include "engine/log.h"
#include "engine/task.h"
#include "engine/test_harness.h"
#include "features/power_rain_controller.h"
#include "foundation/game_services.h"
#include "foundation/threading_utility.h"

namespace Plumvale2::Bench {

class ReturningGame {
 public:
  // `away` of nullopt: the save without its session-end record (nothing is paid for time away).
  explicit ReturningGame(std::optional<engine::TimeSpan> away)
      : harness({.frameTime = 1.0 / 60.0, .start = ReturnTime(away)}), game(harness) {
    engine::Log::SetStderrEnabled(false);
    ServiceLocator::GameServices::Clear();
    KorvixGames::ThreadingUtility::ResetForTests();
    FullSave::Get().CopyTo(harness.PersistentDataPath());
    if (!away) DropSessionEndRecord();
    const PacedFrames paced(harness.GetRuntime());
    game.StartServices(ReturnTime(away));
  }
  ~ReturningGame() {
    harness.Quit();
    game.Close();
    ServiceLocator::GameServices::Clear();
    KorvixGames::ThreadingUtility::ResetForTests();
  }
  ReturningGame(const ReturningGame&) = delete;
  ReturningGame& operator=(const ReturningGame&) = delete;

  // The part of start-up's economy step that comes before Init, in its order.
  void PrepareEconomy() {
    ServiceLocator::GameServices::RegisterService<Plumvale2::Ads::IAdsService>(
        std::make_shared<plumtest::FakeAdsService>());
    game.collector = std::make_shared<::GameEconomy::AutomaticCollector>();
    ServiceLocator::GameServices::RegisterService<::GameEconomy::IAutomaticCollector>(game.collector);
    game.economy = std::make_shared<::GameEconomy::GameEconomyController>(game.relay);
    ServiceLocator::GameServices::RegisterService<::GameEconomy::IGameEconomyController>(game.economy);
    // Start-up's own writes are served first, so Init's reads do not wait behind them.
    DrainDatabase();
  }

  // Init, with frames run back to back and the wall clock held at the return, so the figure is
  // the work done and not frame pacing.
  void InitEconomy() {
    harness.SetWallClockFrozen(true);
    auto init = game.economy->Init();
    StepUntilDone(init, "the economy's Init");
    harness.SetWallClockFrozen(false);
  }

  // Steps frames until a read queued now is served, so every write queued before it is done.
  // Gives the milliseconds that took. Paced, so a drain of many writes does not spin a core.
  double DrainDatabase() {
    const PacedFrames paced(harness.GetRuntime());
    const auto start = std::chrono::steady_clock::now();
    auto read = game.database->GetTable<::GameEconomy::TreeDRM>();
    StepUntilDone(read, "a read behind the queued writes");
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

  // What start-up does after Init, then the visual tree bound.
  void FinishStartUp() {
    game.economy->PowerRainController()->CheckPowerRainTimers();
    GrownGame::BindViews(*game.economy, views);
  }

  // The database works beside the frames, as in the game.
  plumtest::TestEnvironment env{plumtest::TestEnvironment::Workers::Free};
  engine::TestHarness harness;
  plumtest::EconomyStartupServices game;
  std::vector<GrownGame::BranchTouchTarget*> views;

 private:
  // Only keeps a broken save from hanging the run; a busy disk can take seconds.
  static constexpr std::chrono::minutes kGiveUp{1};

  template <typename T>
  void StepUntilDone(engine::Task<T>& task, const char* what) {
    const auto start = std::chrono::steady_clock::now();
    while (!task.IsCompleted()) {
      if (std::chrono::steady_clock::now() - start > kGiveUp)
        throw std::runtime_error(std::string("ReturningGame: ") + what + " did not finish within a minute");
      harness.Step();
    }
    task.Result();
  }

  static engine::DateTime ReturnTime(const std::optional<engine::TimeSpan>& away) {
    return FullSave::Get().quitTime + away.value_or(engine::TimeSpan::FromHours(1));
  }

  void DropSessionEndRecord() {
    const auto file = harness.PersistentDataPath() / "GameDatabase.db";
    sqlite3* db = nullptr;
    bool done = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_stmt* statement = nullptr;
    done = done && sqlite3_prepare_v2(db, "delete from \"PersistentDataDAO\" where \"Id\" = ?", -1, &statement,
                                      nullptr) == SQLITE_OK;
    done = done && sqlite3_bind_text(statement, 1, Plumvale2::OffGameTimer::GameStateOnClosing::
                                                       GAME_STATE_ON_CLOSING_PERSISTENCE_KEY,
                                     -1, SQLITE_STATIC) == SQLITE_OK;
    done = done && sqlite3_step(statement) == SQLITE_DONE && sqlite3_changes(db) == 1;
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    if (!done) throw std::runtime_error("ReturningGame: the session-end record could not be removed from the save");
  }
};

}  // namespace Plumvale2::Bench
