// The device clock moved while the game runs or while it is closed: time away counts from the
// later of the quit time and the highest time the game has seen, so a clock set back and put
// right pays only the time really away. A clock set forward cannot be told from time passing.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/branch.h"
#include "economy/economy_startup_test_world.h"
#include "storage/test_environment.h"
#include "economy/save_checkpoint.h"
#include "engine/log.h"
#include "engine/test_harness.h"
#include "engine/utc_clock.h"
#include "features/power_rain_controller.h"
#include "foundation/game_services.h"
#include "foundation/threading_utility.h"
#include "storage/one_request_scope.h"

namespace GameEconomy {
namespace {

using Plumvale2::PowerRain::PowerRainController;
using Plumvale2::PowerRain::PowerRainState;
using plumtest::BadNumbersInFile;
using plumtest::EconomyStartupServices;
using plumtest::PanelPlayer;
using plumtest::SavedProgress;

const engine::DateTime kFirstLaunch(2026, 3, 1, 9, 0, 0, engine::DateTimeKind::Utc);
constexpr const char* kOverseer = "basket_bea";
const engine::TimeSpan kThreeDays = engine::TimeSpan::FromDays(3);
const engine::TimeSpan kTenYears = engine::TimeSpan::FromDays(3652.5);

// Runs of the game on one data folder, each with the checkpoint start-up gives it.
class Runs {
 public:
  Runs() {
    engine::Log::SetStderrEnabled(false);
    ServiceLocator::GameServices::Clear();
    KorvixGames::ThreadingUtility::ResetForTests();
  }
  ~Runs() {
    Quit();
    ServiceLocator::GameServices::Clear();
    KorvixGames::ThreadingUtility::ResetForTests();
    engine::Log::SetStderrEnabled(true);
  }

  // `beforeEconomy` runs once the timer system is up.
  void Launch(const std::function<void()>& beforeEconomy = {}) {
    game.StartServices(engine::UtcClock::Now());
    if (beforeEconomy) beforeEconomy();
    game.StartEconomy();
    checkpoint = std::make_unique<SaveCheckpoint>(game.relay, game.sessionEnd, game.wallet);
    checkpoint->Start();
    player.views.clear();
    player.ShowTree();
    running = true;
  }
  void Quit() {
    if (!running) return;
    checkpoint.reset();
    harness.Restart();
    game.Close();
    KorvixGames::ThreadingUtility::ResetForTests();
    running = false;
  }
  // Swipes every branch each frame.
  void Play(double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds / harness.FrameTime()); ++frame) {
      harness.Step();
      player.SwipeAll();
    }
  }
  // A first run that buys two branches and puts the overseer on their tier, then quits.
  void FirstRun() {
    Launch();
    game.wallet->AddCredits("SC", 1000, "test");
    EXPECT_TRUE(player.GrowTree());
    EXPECT_TRUE(player.GrowTree());
    {
      KorvixGames::Database::OneRequestScope together;
      game.overseers->AddOverseerToken(kOverseer, 1);
      game.wallet->SaveCredits();
    }
    game.overseers->OverseerTreeAllocation()->EquipOverseer(kOverseer, 0);
    Play(60);
    Quit();
  }

  // The pay of `seconds` of every active branch: whole cycles and the one a stored clock's whole
  // seconds can add, each rain second `rainMultiplier` times.
  double PayFor(double seconds, double rainSeconds = 0, int rainMultiplier = 1) {
    double pay = 0;
    for (const auto& branch : game.economy->GetActiveBranches()) {
      const double span = seconds + (rainMultiplier - 1) * rainSeconds;
      pay += branch->GetBranchProfit() * (std::floor(span / branch->BranchConfig->TimeRate) + 2);
    }
    return pay;
  }
  double OfflinePay() {
    return game.economy->GetTotalOfflineProfit();
  }

  plumtest::TestEnvironment env;
  engine::TestHarness harness{engine::TestHarness::Options{.frameTime = 0.25, .start = kFirstLaunch}};
  EconomyStartupServices game{harness};
  PanelPlayer player{game};
  std::unique_ptr<SaveCheckpoint> checkpoint;
  bool running = false;
};

TEST(ClockChangeTest, AClockSetBackAndPutRightPaysOnlyTheTimeReallyAway) {
  Runs runs;
  runs.FirstRun();
  runs.harness.AdvanceWallClock(engine::TimeSpan::FromSeconds(60));

  // Two minutes played with the clock three days back: its start pays nothing.
  engine::UtcClock::SetFake(engine::UtcClock::Now() - kThreeDays);
  runs.Launch();
  EXPECT_EQ(runs.game.economy->GetTotalTimePassedOffline(), 0);
  EXPECT_EQ(runs.OfflinePay(), 0);
  runs.Play(120);
  runs.Quit();

  // Put right, back after 30 s: the minute the set-back start did not pay, and the 30 s.
  runs.harness.AdvanceWallClock(engine::TimeSpan::FromSeconds(30));
  engine::UtcClock::SetFake(engine::UtcClock::Now() + kThreeDays);
  runs.Launch();
  const int away = runs.game.economy->GetTotalTimePassedOffline();
  EXPECT_GE(away, 90);
  EXPECT_LE(away, 95) << "three days were counted again";
  EXPECT_LE(runs.OfflinePay(), runs.PayFor(95));
  EXPECT_LE(runs.game.collector->OfflineCollectedMoney(), runs.PayFor(95));
}

TEST(ClockChangeTest, AClockSetForwardPaysAndPutRightTakesNothingBack) {
  Runs runs;
  runs.FirstRun();

  runs.harness.AdvanceWallClock(kTenYears);
  runs.Launch();
  EXPECT_EQ(runs.game.economy->GetTotalTimePassedOffline(), static_cast<int>(kTenYears.TotalSeconds()));
  const SavedProgress paid = SavedProgress::InMemory(runs.game);
  for (const auto& [credit, value] : paid.balances) EXPECT_TRUE(std::isfinite(value) && value >= 0) << credit;
  for (const auto& [branch, held] : paid.held) EXPECT_TRUE(std::isfinite(held) && held >= 0) << branch;
  EXPECT_GT(runs.OfflinePay(), 0);
  runs.Play(10);
  const SavedProgress atQuit = SavedProgress::InMemory(runs.game);
  runs.Quit();
  EXPECT_EQ(BadNumbersInFile(runs.game.DatabasePath()), std::vector<std::string>{});

  // Put right: nothing more is paid, and nothing is taken back.
  engine::UtcClock::SetFake(engine::UtcClock::Now() - kTenYears + engine::TimeSpan::FromMinutes(2));
  runs.Launch();
  EXPECT_EQ(runs.game.economy->GetTotalTimePassedOffline(), 0);
  EXPECT_EQ(runs.OfflinePay(), 0);
  const SavedProgress back = SavedProgress::InMemory(runs.game);
  EXPECT_EQ(back.balances, atQuit.balances);
  for (const auto& [branch, held] : atQuit.held) EXPECT_GE(back.held.at(branch), held) << branch;
}

TEST(ClockChangeTest, AClockSetBackDuringARainPaysTheRainThatWasLeftAtMost) {
  Runs runs;
  runs.FirstRun();
  // A rain of a minute running on its clock (its bonus clock) when the game opens.
  runs.Launch([&] { runs.game.timers->CreateRealWorldClock(PowerRainController::bonusClockId, 60); });
  auto* rain = runs.game.economy->PowerRainController();
  ASSERT_EQ(rain->CurrentState(), PowerRainState::Raining);
  const int multiplier = rain->BonusMultiplier;
  float rainLeft = 0;
  rain->BonusTimerUpdated.Add([&](float remaining, float) { rainLeft = remaining; });
  runs.Play(10);
  engine::UtcClock::SetFake(engine::UtcClock::Now() - kThreeDays);
  runs.Play(10);
  ASSERT_EQ(rain->CurrentState(), PowerRainState::Raining) << "the rain runs on its own count";
  ASSERT_GT(rainLeft, 0);
  ASSERT_LT(rainLeft, 60);
  runs.Quit();

  // Put right, back after a minute, when the rain had less than that left.
  runs.harness.AdvanceWallClock(engine::TimeSpan::FromSeconds(60));
  engine::UtcClock::SetFake(engine::UtcClock::Now() + kThreeDays);
  runs.Launch();
  const int away = runs.game.economy->GetTotalTimePassedOffline();
  EXPECT_GE(away, 60);
  EXPECT_LE(away, 65);
  EXPECT_LE(runs.OfflinePay(), runs.PayFor(65, rainLeft + 1, multiplier));
  EXPECT_NE(runs.game.economy->PowerRainController()->CurrentState(), PowerRainState::Raining)
      << "the rain ended while the game was closed";
}

}  // namespace
}  // namespace GameEconomy
