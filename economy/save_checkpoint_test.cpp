#include "economy/save_checkpoint.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/branch.h"
#include "economy/branch_drm.h"
#include "economy/economy_startup_test_world.h"
#include "storage/test_environment.h"
#include "economy/fruit_producer_drm.h"
#include "economy/game_state_on_closing.h"
#include "engine/log.h"
#include "engine/test_harness.h"
#include "engine/time.h"
#include "engine/utc_clock.h"
#include "foundation/game_services.h"
#include "foundation/threading_utility.h"
#include "storage/clocks_dao.h"
#include "storage/credits_dao.h"
#include "storage/persistent_data.h"

namespace GameEconomy {
namespace {

using plumtest::EconomyStartupServices;
using plumtest::PanelPlayer;

const engine::DateTime kStart(2026, 3, 1, 9, 0, 0, engine::DateTimeKind::Utc);

// The game up to a bought first branch with its view, as start-up leaves it, and a checkpoint
// over its services. Frames are a quarter of a second, so 10 s is 40 frames.
class SaveCheckpointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderrEnabled(false);
    ServiceLocator::GameServices::Clear();
    KorvixGames::ThreadingUtility::ResetForTests();
    game.StartServices();
    game.StartEconomy();
    ASSERT_TRUE(player.GrowTree());
    checkpoint = std::make_unique<SaveCheckpoint>(game.relay, game.sessionEnd, game.wallet);
  }
  void TearDown() override {
    checkpoint.reset();
    engine::Time::SetTimeScale(1);
    harness.Quit();
    game.Close();
    ServiceLocator::GameServices::Clear();
    KorvixGames::ThreadingUtility::ResetForTests();
    engine::Log::SetStderrEnabled(true);
  }

  // The record as last stored; it changes with every checkpoint.
  std::string StoredRecord() const {
    return game.persistentData->GetSerialization(Plumvale2::OffGameTimer::GameStateOnClosing::GAME_STATE_ON_CLOSING_PERSISTENCE_KEY)
        .value_or("");
  }
  // Frames until the next checkpoint; nullopt when none comes within `maxFrames`.
  std::optional<int> FramesToNextCheckpoint(int maxFrames) {
    const std::string before = StoredRecord();
    for (int frame = 1; frame <= maxFrames; ++frame) {
      harness.Step();
      if (StoredRecord() != before) return frame;
    }
    return std::nullopt;
  }
  int Requests() const { return game.counting->database->requests; }

  plumtest::TestEnvironment env;
  engine::TestHarness harness{engine::TestHarness::Options{.frameTime = 0.25, .start = kStart}};
  EconomyStartupServices game{harness};
  PanelPlayer player{game};
  std::unique_ptr<SaveCheckpoint> checkpoint;
};

TEST_F(SaveCheckpointTest, StartSavesTheRecordTheWalletTheBranchesAndTheClocksInOneRequest) {
  const auto branch = game.economy->GetActiveBranches().front();
  player.ShowTree();
  harness.StepSeconds(5);
  player.SwipeAll();
  const double money = player.Money();
  const double held = branch->ProducedProfit();
  const auto clock = branch->GetClockToStore();
  const int fruit = branch->GetFruitsProducer().ProducedAmount();
  const engine::DateTime now = engine::UtcClock::Now();

  const int before = Requests();
  checkpoint->Start();
  EXPECT_TRUE(checkpoint->IsRunning());
  EXPECT_EQ(Requests(), before + 1);

  // Read in the order queued: right after the checkpoint, before anything later.
  auto& file = *game.counting->database->inner;
  auto credits = file.GetTable<KorvixGames::CreditsDAO>();
  auto branches = file.GetTable<BranchDRM>();
  auto fruits = file.GetTable<FruitProducerDRM>();
  auto clocks = file.GetTable<KorvixGames::Persistence::ClocksDAO>();
  auto records = file.GetTable<KorvixGames::PersistentData::PersistentDataDAO>();
  std::map<std::string, double> balances;
  for (const auto& row : harness.Await(credits)) balances[row.CreditId] = row.CreditValue;
  EXPECT_EQ(balances.at("SC"), money);
  std::optional<BranchDRM> storedBranch;
  for (const auto& row : harness.Await(branches))
    if (row.Id == branch->Name()) storedBranch = row;
  ASSERT_TRUE(storedBranch);
  EXPECT_EQ(storedBranch->ProducedProfit, held);
  for (const auto& row : harness.Await(fruits)) {
    if (row.Id != branch->GetFruitsProducer().ProducerId()) continue;
    EXPECT_EQ(row.ProducedAmount, fruit);
  }
  bool clockStored = false;
  for (const auto& row : harness.Await(clocks)) {
    if (row.Id != clock.Id()) continue;
    clockStored = true;
    // Stored to the second.
    EXPECT_LT(std::abs((row.StartTime - clock.StartTime()).TotalSeconds()), 1);
  }
  EXPECT_TRUE(clockStored);
  bool recordStored = false;
  for (const auto& row : harness.Await(records)) {
    if (row.Id != Plumvale2::OffGameTimer::GameStateOnClosing::GAME_STATE_ON_CLOSING_PERSISTENCE_KEY) continue;
    recordStored = true;
    const auto stored = nlohmann::json::parse(row.Serialization);
    EXPECT_EQ(stored.at("QuitTime").get<engine::DateTime>(), now);
  }
  EXPECT_TRUE(recordStored);
}

TEST_F(SaveCheckpointTest, EveryTenSecondsOfUnscaledTimeWhileFocusedWithoutAnalytics) {
  auto endSessionEvents = [&] {
    int count = 0;
    for (const auto& call : *game.calls) count += call.operation == "SendEvent" && call.name == "collect_behaviour";
    return count;
  };
  checkpoint->Start();
  EXPECT_EQ(FramesToNextCheckpoint(100), 40);
  EXPECT_EQ(FramesToNextCheckpoint(100), 40);
  checkpoint->Start();  // already running: no save, the interval goes on
  EXPECT_EQ(FramesToNextCheckpoint(100), 40);

  // A paused game (time scale 0) still checkpoints.
  engine::Time::SetTimeScale(0);
  EXPECT_EQ(FramesToNextCheckpoint(100), 40);
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(endSessionEvents(), 0);

  // Away: the focus-loss saves run (with their analytics), then no checkpoint until the player is
  // back; the interval starts afresh then.
  harness.StepSeconds(5);
  harness.GetRuntime().SetFocus(false);
  EXPECT_EQ(endSessionEvents(), 1);
  EXPECT_EQ(FramesToNextCheckpoint(200), std::nullopt);
  harness.GetRuntime().SetFocus(true);
  EXPECT_EQ(FramesToNextCheckpoint(100), 40);
  EXPECT_EQ(endSessionEvents(), 1);

  checkpoint->Stop();
  EXPECT_FALSE(checkpoint->IsRunning());
  EXPECT_EQ(FramesToNextCheckpoint(200), std::nullopt);
  checkpoint->Start();  // saves at once
  EXPECT_EQ(FramesToNextCheckpoint(100), 40);

  // Gone while waiting: nothing more, and nothing runs on freed memory.
  harness.StepSeconds(5);
  checkpoint.reset();
  EXPECT_EQ(FramesToNextCheckpoint(200), std::nullopt);
}

TEST_F(SaveCheckpointTest, ANewCheckpointIsWhatTheNextStartCountsTimeAwayFrom) {
  checkpoint->Start();
  harness.StepSeconds(25);  // two checkpoints, the last 5 s ago
  const engine::DateTime kill = engine::UtcClock::Now();
  // No quit, no focus loss: the next start reads what the last checkpoint stored.
  checkpoint.reset();
  game.Close();
  harness.Restart();  // saves at quit, but nothing hears it any more
  KorvixGames::ThreadingUtility::ResetForTests();
  harness.SetWallClockFrozen(true);
  game.StartServices(kill);
  harness.SetWallClockFrozen(false);
  ASSERT_TRUE(game.sessionEnd->HasSessionEndState());
  EXPECT_EQ(game.sessionEnd->GetTimeOffline().TotalSeconds(), 5);
}

}  // namespace
}  // namespace GameEconomy
