/*
 * Checks the batch that EconomyStatistics builds: how purchases merge, how the touched-tier flags
 * grow, and what a Reset, a bad tier and an empty callback lead to. The fixture's callback reads
 * activeTiers at each call, so a test unlocks a tier by assigning to that member. The merge cases
 * replay their steps on one shared object and compare the whole nested list, order included.
 */
#include "economy/economy_statistics.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log_capture.h"

namespace GameEconomy::Analytics {
namespace {

// The economy's active-tier count is whatever the test sets it to.
class EconomyStatisticsTest : public testing::Test {
 protected:
  int activeTiers = 1;
  EconomyStatistics statistics{[this] { return activeTiers; }};
};

// Leaves the record's UpgradeType at its default, as RegisterUpgrade does, so one helper serves
// the expected records of all three kinds.
UpgradeBought Record(std::string id, std::string credit, int before, int after, int tier) {
  UpgradeBought record;
  record.UpgradeId = std::move(id);
  record.CreditType = std::move(credit);
  record.PreviousUpgradeLevel = before;
  record.UpgradeLevel = after;
  record.CurrentTreeTier = tier;
  return record;
}

TEST_F(EconomyStatisticsTest, UpgradesMergePerItemCreditAndTierInFirstAddedOrder) {
  using Step = std::function<void(EconomyStatistics&)>;
  struct Case {
    const char* what;
    std::vector<Step> steps;
    EconomyStatistics::UpgradesByType expected;
  };
  const auto branch = [](std::string id, std::string credit, int before, int after, int tier) -> Step {
    // Captured by copy because the step runs long after the arguments of this factory are gone.
    return [=](EconomyStatistics& s) { s.RegisterBranchUpgrade(id, credit, before, after, tier); };
  };
  const auto collector = [](int before, int after, int tier) -> Step {
    return [=](EconomyStatistics& s) { s.RegisterMoneyCollectorUpgradeAnalytics("Collector", "SC", before, after, tier); };
  };
  const auto tierUnlock = [](std::string id, int tier) -> Step {
    return [=](EconomyStatistics& s) { s.RegisterTierUpgradeAnalytics(id, "SC", tier); };
  };
  // A record's span can cover levels paid for with another credit. In the third case SC buys 0 to
  // 1, HC 1 to 2 and SC 2 to 3; the SC record then reads 0 to 3, with the HC record beside it.
  const std::vector<Case> cases = {
      {"repeated upgrades keep the first before and the last after",
       {branch("B1", "SC", 1, 5, 0), branch("B1", "SC", 5, 6, 0)},
       {{UpgradeType::Branch, {{"B1", {Record("B1", "SC", 1, 6, 0)}}}}}},
      {"another tier makes another record",
       {branch("B1", "SC", 1, 2, 0), tierUnlock("Tier2", 1), branch("B1", "SC", 2, 3, 1)},
       {{UpgradeType::Branch, {{"B1", {Record("B1", "SC", 1, 2, 0), Record("B1", "SC", 2, 3, 1)}}}},
        {UpgradeType::Tier, {{"Tier2", {Record("Tier2", "SC", 0, 1, 1)}}}}}},
      {"another credit makes another record",
       {branch("B1", "SC", 0, 1, 0), branch("B1", "HC", 1, 2, 0), branch("B1", "SC", 2, 3, 0)},
       {{UpgradeType::Branch, {{"B1", {Record("B1", "SC", 0, 3, 0), Record("B1", "HC", 1, 2, 0)}}}}}},
      {"types and ids in the order first added, not by value or name",
       {collector(0, 1, 0), branch("Zeta", "SC", 0, 1, 0), branch("Alpha", "SC", 0, 1, 0), collector(1, 2, 0)},
       {{UpgradeType::Collect, {{"Collector", {Record("Collector", "SC", 0, 2, 0)}}}},
        {UpgradeType::Branch,
         {{"Zeta", {Record("Zeta", "SC", 0, 1, 0)}}, {"Alpha", {Record("Alpha", "SC", 0, 1, 0)}}}}}},
  };
  for (const auto& c : cases) {
    // Without this the upgrades of the previous case would still be in the list.
    statistics.Reset(1);
    for (const auto& step : c.steps) step(statistics);
    EXPECT_EQ(statistics.Upgrades(), c.expected) << c.what;
  }
}

// The kind of a purchase is carried by the key of the outer list alone, so a reader of the batch
// must take it from there.
TEST_F(EconomyStatisticsTest, EveryRecordIsMadeAsBranchWhateverItsType) {
  statistics.Reset(1);
  statistics.RegisterTierUpgradeAnalytics("Tier2", "SC", 1);
  statistics.RegisterMoneyCollectorUpgradeAnalytics("Collector", "SC", 0, 1, 0);
  ASSERT_EQ(statistics.Upgrades().size(), 2u);
  EXPECT_EQ(statistics.Upgrades()[0].first, UpgradeType::Tier);
  EXPECT_EQ(statistics.Upgrades()[0].second[0].second[0].UpgradeType, UpgradeType::Branch);
  EXPECT_EQ(statistics.Upgrades()[1].second[0].second[0].UpgradeType, UpgradeType::Branch);
}

TEST_F(EconomyStatisticsTest, TouchedTierFlagsWidenForTiersUnlockedSinceTheReset) {
  activeTiers = 2;
  statistics.Reset(2);
  statistics.RegisterCollectOnTier(1);
  EXPECT_EQ(statistics.TiersWithCollect(), (std::vector<int>{0, 1}));

  // A collect on the new tier widens before it marks.
  activeTiers = 3;
  statistics.RegisterCollectOnTier(2);
  EXPECT_EQ(statistics.TiersWithCollect(), (std::vector<int>{0, 1, 1}));

  // Every kind of upgrade registration widens too; the new entry starts at 0.
  const std::vector<std::function<void()>> registrations = {
      [&] { statistics.RegisterBranchUpgrade("B1", "SC", 0, 1, 0); },
      [&] { statistics.RegisterTierUpgradeAnalytics("Tier4", "SC", 3); },
      [&] { statistics.RegisterMoneyCollectorUpgradeAnalytics("Collector", "SC", 0, 1, 0); },
  };
  for (const auto& registration : registrations) {
    // Reset takes its size from the argument and not from the callback, so there is a single flag
    // until the registration sees four tiers and grows {1} to {1, 0, 0, 0}.
    statistics.Reset(1);
    statistics.RegisterCollectOnTier(0);
    activeTiers = 4;
    registration();
    EXPECT_EQ(statistics.TiersWithCollect(), (std::vector<int>{1, 0, 0, 0}));
    // Back to one tier, or the collect of the next round would widen the flags before the
    // registration under test could. After the last round it also leaves four flags against one
    // active tier for the check below.
    activeTiers = 1;
  }

  // Never narrowed.
  statistics.FixTiersWithCollectCount();
  EXPECT_EQ(statistics.TiersWithCollect().size(), 4u);
}

TEST_F(EconomyStatisticsTest, ResetStartsANewBatch) {
  activeTiers = 2;
  statistics.Reset(2);
  statistics.RegisterCollectOnTier(0);
  statistics.RegisterBranchUpgrade("B1", "SC", 0, 1, 0);
  // Three flags although the callback still answers 2, which shows that the argument decides.
  statistics.Reset(3);
  EXPECT_EQ(statistics.TiersWithCollect(), (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(statistics.Upgrades().empty());
}

TEST_F(EconomyStatisticsTest, ACollectOnATierThatIsNotActiveIsLoggedAndIgnored) {
  activeTiers = 2;
  statistics.Reset(2);
  // One past the last of two tiers, and one below the first. Each round has its own capture, so
  // the first message can't satisfy the second check.
  for (const int tier : {2, -1}) {
    engine::LogCapture log;
    statistics.RegisterCollectOnTier(tier);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "EconomyStatistics: tier " + std::to_string(tier))) << tier;
    EXPECT_EQ(statistics.TiersWithCollect(), (std::vector<int>{0, 0})) << tier;
  }
}

// An empty function is refused at construction; otherwise it would throw only at the first collect
// or purchase.
TEST(EconomyStatisticsConstructionTest, RefusesAMissingTierCount) {
  EXPECT_THROW(EconomyStatistics(std::function<int()>{}), std::invalid_argument);
}

}  // namespace
}  // namespace GameEconomy::Analytics
