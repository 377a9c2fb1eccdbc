/*
 * Tests levelling up against a whole test world with collection, wallet, event journal and
 * storage. Prepare builds a new world for a given level and balance, then each test presses
 * LevelUp and checks level, tokens, fruit and recorded events. A refused level-up must leave all
 * of them as they were; a successful one must pay exactly the price of the row being left.
 */
#include "overseers/overseer_level_up_service.h"

#include <gtest/gtest.h>

#include "overseers/overseer_test_world.h"

namespace Plumvale2::OverseerService {
namespace {

using plumtest::Config;
using plumtest::LevelRows;
using plumtest::OverseerTestWorld;
using plumtest::Table;
using FruitCosts = std::vector<OverseerLevelUp::OverseerLevelData::FruitCost>;

// One overseer, MaxLevel 6, whose row 3 costs 8 tokens and the given fruit; rank-up at level 3.
std::vector<OverseerConfig> Configs(const FruitCosts& row3Fruit) {
  auto rows = LevelRows(6, {3});
  rows[2].TokenCost = 8;
  rows[2].FruitCosts = row3Fruit;
  // Row 4 has a price of its own, so that a second press right after leaving level 3 can fail for
  // lack of apples.
  rows[3].TokenCost = 8;
  rows[3].FruitCosts = {{"Fruit_Apple", 5}};
  return {Config("a", "Rare", 6, Table(rows)), Config("locked", "Common", 3)};
}

class OverseerLevelUpTest : public ::testing::Test {
 protected:
  // Unlocks "a" and brings it to `level` with `tokens`, and sets the wallet's apples and plums.
  void Prepare(const FruitCosts& row3Fruit, int level, int tokens, double apples, double plums = 0) {
    // Replaces the previous world, so a test may call Prepare repeatedly. References to overseers
    // must be fetched again afterwards.
    world.emplace(Configs(row3Fruit));
    world->Start();
    // The first token unlocks the overseer through the regular path. Level and token count are
    // then set directly in the row, without persisting or notifying.
    world->service->AddOverseerToken("a", 1);
    auto& dao = world->Overseer("a").GetDAO();
    dao.Level = level;
    dao.TokenCount = tokens;
    world->wallet->SetCredits("Fruit_Apple", apples, "test");
    world->wallet->SetCredits("Fruit_Plum", plums, "test");
    // Comes last, so that events recorded by the setup are not counted by the tests.
    world->journal->clear();
  }
  double Apples() { return world->wallet->GetCreditValue("Fruit_Apple"); }

  std::optional<OverseerTestWorld> world;
};

TEST_F(OverseerLevelUpTest, LevelUpPaysTheRowOrChangesNothing) {
  const FruitCosts fiveApples{{"Fruit_Apple", 5}};
  // Apples add up to 3 + 3 = 6. A wallet of 5 covers either entry alone but not both, so the case
  // with 5 must be refused and the one with 6 must end at 0.
  const FruitCosts appleTwice{{"Fruit_Apple", 3}, {"Fruit_Plum", 1}, {"Fruit_Apple", 3}};
  struct Case {
    const char* name;
    FruitCosts fruit;
    std::string id;
    int level;
    int tokens;
    double apples;
    bool can;
    int levelAfter;
    int tokensAfter;
    double applesAfter;
  } cases[] = {
      {"enough of everything", fiveApples, "a", 3, 10, 5, true, 4, 2, 0},
      {"one fruit short", fiveApples, "a", 3, 10, 4, false, 3, 10, 4},
      {"tokens short", fiveApples, "a", 3, 7, 50, false, 3, 7, 50},
      {"at MaxLevel", fiveApples, "a", 6, 99, 99, false, 6, 99, 99},
      {"one fruit named twice, sum short", appleTwice, "a", 3, 8, 5, false, 3, 8, 5},
      {"one fruit named twice, sum covered", appleTwice, "a", 3, 8, 6, true, 4, 0, 0},
      {"no fruit asked", {}, "a", 3, 8, 0, true, 4, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The single plum covers the plum entry of appleTwice, so in these cases only the apples
    // decide.
    Prepare(c.fruit, c.level, c.tokens, c.apples, 1);
    EXPECT_EQ(world->LevelUp().CanLevelUp(c.id), c.can);
    // LevelUp must agree with the preceding CanLevelUp, which also shows that asking changed
    // nothing.
    EXPECT_EQ(world->LevelUp().LevelUp(c.id), c.can);
    const auto& overseer = world->Overseer(c.id);
    EXPECT_EQ(overseer.Level(), c.levelAfter);
    EXPECT_EQ(overseer.TokenCount(), c.tokensAfter);
    EXPECT_DOUBLE_EQ(Apples(), c.applesAfter);
    EXPECT_EQ(world->Events("overseer_menu_levelup").size(), c.can ? 1u : 0u);
  }
}

TEST_F(OverseerLevelUpTest, LockedAndUnknownOverseersCannotLevelUp) {
  Prepare({}, 1, 0, 0);
  // The two fail at different checks: \"locked\" is at level 0 and has no level row, while
  // \"nobody\" is not in the collection.
  for (const char* id : {"locked", "nobody"}) {
    EXPECT_FALSE(world->LevelUp().CanLevelUp(id)) << id;
    EXPECT_FALSE(world->LevelUp().LevelUp(id)) << id;
  }
  EXPECT_EQ(world->Overseer("locked").Level(), 0);
}

TEST_F(OverseerLevelUpTest, ADoublePressNeverOverspendsNorPassesMaxLevel) {
  // Enough tokens for both presses, apples for one only.
  Prepare({{"Fruit_Apple", 5}}, 3, 40, 7);
  // Pays 8 of 40 tokens and 5 of 7 apples. The second press then finds 2 apples where row 4 asks
  // for 5, although 32 tokens would do.
  EXPECT_TRUE(world->LevelUp().LevelUp("a"));
  EXPECT_FALSE(world->LevelUp().LevelUp("a"));
  EXPECT_EQ(world->Overseer("a").Level(), 4);
  EXPECT_EQ(world->Overseer("a").TokenCount(), 32);
  EXPECT_DOUBLE_EQ(Apples(), 2);

  // One level below the top with plenty of everything.
  Prepare({}, 5, 40, 100);
  EXPECT_TRUE(world->LevelUp().LevelUp("a"));
  // Level 6 is the MaxLevel, so the press is refused despite the 39 tokens left.
  EXPECT_FALSE(world->LevelUp().LevelUp("a"));
  EXPECT_EQ(world->Overseer("a").Level(), 6);
  EXPECT_EQ(world->Overseer("a").TokenCount(), 39);
}

TEST_F(OverseerLevelUpTest, ListenersSeeTheNewLevelUpdatedFirst) {
  Prepare({{"Fruit_Apple", 5}, {"Fruit_Plum", 2}}, 3, 10, 5, 2);
  auto& overseer = world->Overseer("a");
  // Row 3 is the rank-up row and still the current one, so it starts to count only once level 4 is
  // reached.
  const int rankBefore = overseer.Rank();
  std::vector<std::string> order;
  // Each listener reads the level when it is called, so the recorded text shows both the order of
  // the calls and what was visible at that moment. The second also records how many analytics
  // events exist by then.
  overseer.Updated().Add([&] { order.push_back("Updated " + std::to_string(overseer.Level())); });
  world->LevelUp().OnOverseerLeveledUp().Add([&](const std::string& id) {
    order.push_back("LeveledUp " + id + " " + std::to_string(overseer.Level()) + " " +
                    std::to_string(world->Events("overseer_menu_levelup").size()));
  });

  ASSERT_TRUE(world->LevelUp().LevelUp("a"));
  // The analytics event follows both listeners.
  EXPECT_EQ(order, (std::vector<std::string>{"Updated 4", "LeveledUp a 4 0"}));
  EXPECT_EQ(overseer.Rank(), rankBefore + 1);
  EXPECT_DOUBLE_EQ(overseer.MoneyBoost(), overseer.IncomeRarityBoost() * overseer.CurrentLevelData()->MoneyBoost);

  const auto events = world->Events("overseer_menu_levelup");
  ASSERT_EQ(events.size(), 1u);
  const auto& p = events[0].parameters;
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].parameterKey, "overseer_name");
  EXPECT_EQ(p[0].StringValue(), "a");
  EXPECT_EQ(p[1].parameterKey, "level_before");
  EXPECT_DOUBLE_EQ(p[1].DoubleValue(), 3);
  EXPECT_EQ(p[2].parameterKey, "level_after");
  EXPECT_DOUBLE_EQ(p[2].DoubleValue(), 4);
  EXPECT_EQ(p[3].parameterKey, "rank_up");
  // The flag belongs to row 3, the level being left, which LevelUp copies before it raises the
  // level.
  EXPECT_EQ(p[3].StringValue(), "yes");

  // Each fruit entry is one debit under the level-up placement, in the row's order.
  const auto debits = world->Events("kx_virtual_transaction");
  ASSERT_EQ(debits.size(), 2u);
  EXPECT_EQ(debits[0].parameters[1].StringValue(), "Fruit_Apple");
  // Payments are booked as negative amounts.
  EXPECT_DOUBLE_EQ(debits[0].parameters[3].DoubleValue(), -5);
  EXPECT_EQ(debits[1].parameters[1].StringValue(), "Fruit_Plum");
  for (const auto& debit : debits) EXPECT_EQ(debit.parameters[4].StringValue(), "manager_level_up_fruit");

  // The new level is stored.
  world->Restart();
  // Looked up again after the restart. LevelUp persisted the row with 10 - 8 = 2 tokens; Prepare's
  // own edits were never persisted.
  EXPECT_EQ(world->Overseer("a").Level(), 4);
  EXPECT_EQ(world->Overseer("a").TokenCount(), 2);
}

}  // namespace
}  // namespace Plumvale2::OverseerService
