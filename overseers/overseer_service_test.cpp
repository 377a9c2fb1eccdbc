/*
 * Runs the overseer service on real storage and checks token changes, progress across restarts,
 * repair of stored rows, failed creation, analytics events and the shipped level tables. The
 * fixture does not start the service itself, because some tests must put rows in the database or
 * inspect the creation task first. Event handlers write text lines into one shared list, so a
 * comparison covers the order of events as well as the values seen inside them. The last test
 * builds its own world without configurations and so loads those of the resources.
 */
#include "overseers/overseer_service.h"

#include <gtest/gtest.h>

#include "engine/json_fields.h"
#include "engine/log_capture.h"
#include "overseers/overseer_collection.h"
#include "overseers/overseer_test_world.h"

namespace Plumvale2::OverseerService {
namespace {

using plumtest::Config;
using plumtest::OverseerTestWorld;

class OverseerServiceTest : public ::testing::Test {
 protected:
  // "Unlocked a" / "Updated a 1 3": the event, then level and tokens read inside the handler.
  void Listen(const std::string& id) {
    // The handler keeps a reference into the running service's collection, so it must be attached
    // anew after a world restart.
    auto& overseer = world.Overseer(id);
    overseer.Updated().Add([this, &overseer] {
      events.push_back("Updated " + overseer.Id() + " " + std::to_string(overseer.Level()) + " " +
                       std::to_string(overseer.TokenCount()));
    });
  }

  // Both overseers take the defaults of Config: Common, a maximum level of 5 and a table of five
  // rows.
  OverseerTestWorld world{std::vector<OverseerConfig>{Config("a"), Config("b")}};
  std::vector<std::string> events;
};

// Checks the events of each token change, including the changes that must stay silent.
TEST_F(OverseerServiceTest, TokensUnlockOnceAndNeverGoBelowZero) {
  using Lines = std::vector<std::string>;
  world.Start();
  Listen("a");
  world.service->OnOverseerUnlocked().Add([this](const std::string& id) {
    events.push_back("Unlocked " + id + " " + std::to_string(world.Overseer(id).Level()));
  });
  // Each step starts from the state the one before it left: the tokens of a go 0, 1, 3, 0 and then
  // stay at 0.
  struct Step {
    const char* name;
    std::function<void()> act;
    Lines events;
  } steps[] = {
      {"first token", [&] { world.service->AddOverseerToken("a", 1); }, Lines{"Unlocked a 1", "Updated a 1 1"}},
      {"more tokens", [&] { world.service->AddOverseerToken("a", 2); }, Lines{"Updated a 1 3"}},
      {"remove more than held", [&] { world.service->RemoveOverseerToken("a", 5); }, Lines{"Updated a 1 0"}},
      {"remove from none", [&] { world.service->RemoveOverseerToken("a", 1); }, Lines{}},
      {"unknown id", [&] { world.service->AddOverseerToken("nobody", 1); }, Lines{}},
      {"negative quantity", [&] { world.service->AddOverseerToken("a", -3); }, Lines{}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    // The exchange empties the list, so each step is compared with its own events only.
    EXPECT_EQ(std::exchange(events, {}), step.events);
  }
  // Losing all tokens neither locks the overseer again nor lowers its level.
  EXPECT_TRUE(world.Overseer("a").Unlocked());
  EXPECT_EQ(world.Overseer("a").Level(), 1);
  EXPECT_FALSE(world.Overseer("b").Unlocked());
}

// Takes b out of the configurations for one launch and brings it back, to show that its progress
// waits in the database meanwhile.
TEST_F(OverseerServiceTest, ProgressIsStoredAndFollowsTheConfigurations) {
  world.Start();
  EXPECT_EQ(world.service->OverseerCollection()->Count(), 2u);
  world.service->AddOverseerToken("a", 4);
  world.service->AddOverseerToken("b", 2);

  // b leaves the game (removed, or marked Ignore) and c arrives.
  auto ignoredB = Config("b");
  ignoredB.Ignore = true;
  world.Restart(std::vector<OverseerConfig>{Config("a"), ignoredB, Config("c")});
  // The collection is fetched after the restart, as the earlier one belonged to the service that
  // was closed.
  const auto& collection = *world.service->OverseerCollection();
  EXPECT_EQ(collection.Count(), 2u);
  EXPECT_EQ(collection["b"], nullptr);
  EXPECT_EQ(world.Overseer("a").TokenCount(), 4);
  EXPECT_FALSE(world.Overseer("c").Unlocked());
  EXPECT_EQ(world.Overseer("c").Level(), 0);
  // b's row stays as it was; c's new row is written at once.
  const auto rows = world.StoredRows<OverseerDAO>();
  // Three rows for two overseers: a, the ignored b and the new c.
  EXPECT_EQ(rows.size(), 3u);

  world.Restart(std::vector<OverseerConfig>{Config("a"), Config("b"), Config("c")});
  EXPECT_TRUE(world.Overseer("b").Unlocked());
  EXPECT_EQ(world.Overseer("b").TokenCount(), 2);
  EXPECT_EQ(world.Overseer("b").Level(), 1);
}

// Puts rows in the table that break their configuration's limits and checks the values the service
// works with after loading them.
TEST_F(OverseerServiceTest, StoredRowsOutsideTheirConfigurationAreFitted) {
  // Only the storage is opened, because the rows have to exist before the service reads them.
  world.OpenStorage();
  auto database = world.provider->GetDatabase(false);
  world.harness.Await(database->InsertData(std::vector<OverseerDAO>{
      {"a", true, 3, 9, nullptr},    // MaxLevel lowered to 5 by a data update
      {"b", true, -2, 0, nullptr}}));  // damaged
  // The warning is logged while the service loads, so the capture has to be in place before the
  // start.
  engine::LogCapture capture;
  world.Start();
  // Level 9 is cut to the maximum of 5, while the 3 tokens are within range and stay.
  EXPECT_EQ(world.Overseer("a").Level(), 5);
  EXPECT_EQ(world.Overseer("a").TokenCount(), 3);
  // An unlocked overseer has at least level 1 and no negative tokens, so level 0 becomes 1 and -2
  // tokens become 0.
  EXPECT_EQ(world.Overseer("b").Level(), 1);
  EXPECT_EQ(world.Overseer("b").TokenCount(), 0);
  EXPECT_NE(world.Overseer("a").CurrentLevelData(), nullptr);
  EXPECT_TRUE(capture.Contains(engine::LogType::Warning, "stored row of a"));
}

// Two configurations with the same id must fail the creation as a whole.
TEST_F(OverseerServiceTest, AFaultyConfigurationFailsTheCreation) {
  world.OpenStorage();
  // Create is called directly, since the world's Start would await the task and throw before its
  // state could be checked.
  auto task = OverseerService::Create(world.provider, world.analytics, {Config("a"), Config("a")});
  EXPECT_TRUE(task.IsFaulted());
  EXPECT_THROW(world.harness.Await(task), engine::JsonRecordError);
}

// Compares the complete text of every reported event, so a renamed event, a changed parameter or a
// different parameter order fails the test.
TEST_F(OverseerServiceTest, AnalyticsEventsHaveTheirExactNamesAndParameters) {
  world.Start();
  world.service->AddOverseerToken("a", 1);
  // With a on tier 2, the popup for tier 2 must report "change" and the one for the empty tier 0
  // "assign".
  world.Allocation().EquipOverseer("a", 2);
  // The equip above has already reported an assignment, which must not appear among the expected
  // lines.
  world.journal->clear();

  auto& sender = *world.service->OverseerAnalytics();
  sender.LogOverseerScreenOpened();
  sender.LogOverseerScreenCardSelected("b");
  // The level passed in is the one reached, so 7 is reported as 6 before and 7 after.
  sender.LogOverseerLevelUp("a", 7, false);
  sender.LogOverseerAssigned("a", 4);
  sender.LogOverseerAssignPopupOpened(2);
  sender.LogOverseerAssignPopupOpened(0);
  sender.LogGachaCollected("free", "b");

  std::vector<std::string> lines;
  for (const auto& call : *world.journal) {
    std::string line = call.operation + " " + call.name;
    for (const auto& parameter : call.parameters)
      line += " " + parameter.ToString() + (parameter.parameterType == KorvixGames::ParameterType::DOUBLE ? "#" : "");
    lines.push_back(line);
  }
  // "#" marks a number parameter.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "SendEvent overseer_menu",
                       "SendEvent overseer_menu_pick overseer_name=b",
                       "SendEvent overseer_menu_levelup overseer_name=a level_before=6# level_after=7# rank_up=no",
                       "SendEvent overseer_assigned overseer_name=a branch_id=4#",
                       "SendEvent overseer_assign_popup popup_state=change",
                       "SendEvent overseer_assign_popup popup_state=assign",
                       "SendEvent gacha_collected gacha_type=free overseer_reward=b reward_quantity=1#",
                   }));
}

// Levels every shipped overseer from 1 to its maximum, paying the exact price of each step.
TEST(OverseerShippedDataTest, EveryOverseerLevelsUpToItsMaxLevel) {
  OverseerTestWorld world;
  world.Start();
  const auto& collection = *world.service->OverseerCollection();
  ASSERT_GE(collection.Count(), 12u);
  int highestRank = 0;
  for (const auto& [id, overseer] : collection) {
    SCOPED_TRACE(id);
    // This token unlocks the overseer at level 1 and counts towards the first price: for a cost of
    // 10 the loop adds 9 first.
    world.service->AddOverseerToken(id, 1);
    int presses = 0;
    while (overseer->Level() < overseer->MaxLevel()) {
      const auto* row = overseer->CurrentLevelData();
      ASSERT_NE(row, nullptr);
      // Exactly what the row asks for, so every level-up must succeed and leave nothing.
      world.service->AddOverseerToken(id, row->TokenCost - overseer->TokenCount());
      for (const auto& cost : row->FruitCosts) world.wallet->AddCredits(cost.FruitId, cost.Quantity, "test");
      ASSERT_TRUE(world.LevelUp().LevelUp(id)) << "at level " << overseer->Level();
      // Ends the loop if a level-up reports success without raising the level. Going from 1 to the
      // maximum one level at a time takes one press fewer than this limit.
      ASSERT_LE(++presses, overseer->MaxLevel());
    }
    EXPECT_EQ(overseer->Level(), overseer->MaxLevel());
    // At the maximum level a further level-up must be refused.
    EXPECT_FALSE(world.LevelUp().LevelUp(id));
    EXPECT_EQ(overseer->TokenCount(), 0);
    for (const auto& credit : world.wallet->CreditKeys()) EXPECT_GE(world.wallet->GetCreditValue(credit), 0) << credit;
    EXPECT_LE(overseer->Rank(), 15);
    EXPECT_GT(overseer->MoneyBoost(), 0);
    highestRank = std::max(highestRank, overseer->Rank());
  }
  // Together with the limit inside the loop, this requires at least one overseer to reach rank 15
  // exactly.
  EXPECT_EQ(highestRank, 15);
}

}  // namespace
}  // namespace Plumvale2::OverseerService
