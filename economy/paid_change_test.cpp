// A change that is paid for or paid out reaches the database in one request with the wallet's
// balances, so a kill keeps both or neither.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/branch.h"
#include "economy/economy_startup_test_world.h"
#include "storage/test_environment.h"
#include "engine/log.h"
#include "engine/test_harness.h"
#include "foundation/game_services.h"
#include "foundation/threading_utility.h"
#include "storage/sqlite_connection.h"

namespace GameEconomy {
namespace {

using plumtest::EconomyStartupServices;
using plumtest::PanelPlayer;
using plumtest::SavedProgress;

constexpr const char* kOverseer = "basket_bea";

class PaidChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderrEnabled(false);
    ServiceLocator::GameServices::Clear();
    KorvixGames::ThreadingUtility::ResetForTests();
    game.StartServices();
    game.StartEconomy();
  }
  void TearDown() override {
    harness.Quit();
    game.Close();
    ServiceLocator::GameServices::Clear();
    KorvixGames::ThreadingUtility::ResetForTests();
    engine::Log::SetStderrEnabled(true);
  }

  int Requests() const { return game.counting->database->requests; }

  plumtest::TestEnvironment env;
  engine::TestHarness harness{engine::TestHarness::Options{.frameTime = 0.25}};
  EconomyStartupServices game{harness};
  PanelPlayer player{game};
};

TEST_F(PaidChangeTest, EachPaidChangeIsOneRequestHoldingItsRowsAndTheBalances) {
  // Money to spend, and a branch with fruit on it.
  game.wallet->AddCredits("SC", 100000, "test");
  ASSERT_TRUE(player.GrowTree());
  player.ShowTree();
  const auto first = game.economy->GetActiveBranches().front();
  harness.StepSeconds(21);  // a fruit grows

  struct Case {
    std::string name;
    std::function<void()> change;
    int requests;
  };
  const std::vector<Case> cases = {
      {"a branch level", [&] { ASSERT_TRUE(player.BuyLevel(*first)); }, 1},
      // The next branch's level, then the growth (the new branch's view is bound later).
      {"the tree grown",
       [&] {
         const double cost = game.economy->GetTreeUpgradeCost();
         game.wallet->AddCredits("SC", -cost, "grow_tree");
         game.economy->GetNextBranch()->UpgradeItem(1);
         game.economy->UpgradeTree();
       },
       2},
      {"the touch collector's level", [&] { ASSERT_TRUE(player.BuyCollectorLevel()); }, 1},
      {"a fruit dropped into the wallet",
       [&] {
         ASSERT_GT(first->GetFruitsProducer().ProducedAmount(), 0);
         first->ProcessBranchAction();
       },
       2},  // and the clock of the fruit cycle started again
      {"the overseer levelled up",
       [&] {
         ASSERT_TRUE(game.overseers->OverseerLevelUpService()->LevelUp(kOverseer));
       },
       1},
      {"the offline profit doubled", [&] { game.economy->ProcessOfflineReward(); }, 1},
      {"the overseers' offline gains doubled", [&] { game.economy->DoubleManagerOfflineGains(); }, 1},
      {"the little bird's money", [&] { game.economy->ProcessBirdSoftCurrencyReward(2, 2); }, 1},
      {"the little bird's hard currency", [&] { game.economy->ProcessBirdHardCurrencyReward(3); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.name == "the overseer levelled up") {
      game.overseers->AddOverseerToken(kOverseer, 2);
      game.wallet->AddCredits("Fruit_Apple", 8, "test");
    }
    const int before = Requests();
    c.change();
    const SavedProgress expected = SavedProgress::InMemory(game);
    EXPECT_EQ(Requests(), before + c.requests);
    const SavedProgress stored = SavedProgress::InFile(game);
    EXPECT_EQ(stored.balances, expected.balances);
    EXPECT_EQ(stored.levels, expected.levels);
    EXPECT_EQ(stored.held, expected.held);
    EXPECT_EQ(stored.fruits, expected.fruits);
  }
}

// A database that refuses the balances must refuse the change with them.
TEST_F(PaidChangeTest, WhenTheBalancesCannotBeWrittenNeitherIsTheChange) {
  game.wallet->AddCredits("SC", 100000, "test");
  game.wallet->AddCredits("Fruit_Apple", 8, "test");
  ASSERT_TRUE(player.GrowTree());
  player.ShowTree();
  game.overseers->AddOverseerToken(kOverseer, 2);
  const auto first = game.economy->GetActiveBranches().front();
  harness.StepSeconds(21);  // a fruit grows
  const SavedProgress before = SavedProgress::InFile(game);
  {
    KorvixGames::Database::SqliteConnection setup(game.DatabasePath());
    setup.Execute("create trigger RefuseBalances before insert on CreditsDAO begin select raise(abort, 'full disk'); end");
  }
  ASSERT_TRUE(player.BuyLevel(*first));
  first->ProcessBranchAction();  // the fruit into the wallet
  ASSERT_TRUE(game.overseers->OverseerLevelUpService()->LevelUp(kOverseer));
  const SavedProgress after = SavedProgress::InFile(game);
  EXPECT_EQ(after.levels, before.levels);
  EXPECT_EQ(after.fruits, before.fruits);
}

TEST_F(PaidChangeTest, SwipesKeepTheDelayedSaveWhichCarriesTheBranchesMoney) {
  ASSERT_TRUE(player.GrowTree());
  player.ShowTree();
  harness.StepSeconds(4);
  const int before = Requests();
  player.SwipeAll();  // money only: no fruit has grown yet
  EXPECT_EQ(Requests(), before) << "a swipe writes nothing at once";
  // The wallet's delayed save writes what the swipe took off the branch and put in the wallet at
  // once, so a kill never finds the money on both sides.
  while (game.wallet->SavePending()) harness.Step();
  const SavedProgress atSave = SavedProgress::InMemory(game);
  const SavedProgress stored = SavedProgress::InFile(game);
  EXPECT_EQ(stored.balances, atSave.balances);
  EXPECT_EQ(stored.held, atSave.held);
  EXPECT_EQ(stored.levels, atSave.levels);
}

}  // namespace
}  // namespace GameEconomy
