/*
 * Checks what reaches an analytics backend when upgrades, collections and welcome-back results are
 * registered and logged. The statistics are filled by hand, sent through the real service, and
 * read back from a journal that the recording backend shares with the fixture. Expected values are
 * compared as text that also shows the parameter's kind and position, so a change of key, order or
 * type fails.
 */
#include "economy/economy_analytics.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "foundation/analytics_service.h"
#include "foundation/fake_analytics_system.h"
#include "foundation/fake_logger.h"

namespace GameEconomy::Analytics {
namespace {

using KorvixGames::AnalyticsParameter;
using plumtest::FakeAnalyticsSystem;
using Params = std::vector<AnalyticsParameter>;

// A parameter as the backend received it: key, kind and value, so a number sent as text (or the
// other way round) fails.
std::string Describe(const AnalyticsParameter& p) {
  // Only text values get quotes: the number 5 reads level=5, the text "5" reads level="5".
  if (std::holds_alternative<std::string>(p.parameterValue)) return p.parameterKey + "=\"" + p.StringValue() + "\"";
  return p.parameterKey + "=" + p.ValueText();
}

std::vector<std::string> Describe(const Params& params) {
  std::vector<std::string> out;
  for (const auto& p : params) out.push_back(Describe(p));
  return out;
}

// The currency is fixed, so a test using this helper has to register its upgrades with "SC".
std::vector<std::string> UpgradeBoughtParams(const char* type, const char* id, int before, int after, int tier) {
  return {std::string("type=\"") + type + "\"", std::string("upgrade_id=\"") + id + "\"", "currency=\"SC\"",
          "level_before=" + std::to_string(before), "level_after=" + std::to_string(after),
          "tier=" + std::to_string(tier)};
}

// The economy's analytics over the real facade with one recording backend.
class EconomyAnalyticsTest : public testing::Test {
 protected:
  // The members below are already built when this body runs, so the backend gets the same journal
  // that the tests read.
  EconomyAnalyticsTest() { service->AddAnalyticsSystem(std::make_shared<FakeAnalyticsSystem>("backend", journal)); }

  // The events of one name, each as its described parameters in the order sent.
  std::vector<std::vector<std::string>> Events(const std::string& name) const {
    // Filtering by operation as well as name keeps user property calls out of the result.
    std::vector<std::vector<std::string>> events;
    for (const auto& call : *journal)
      if (call.operation == "SendEvent" && call.name == name) events.push_back(Describe(call.parameters));
    return events;
  }

  int activeTiers = 1;
  std::shared_ptr<FakeAnalyticsSystem::Journal> journal = std::make_shared<FakeAnalyticsSystem::Journal>();
  // Must stay declared above the analytics member, which is built from it and throws when given a
  // null service.
  std::shared_ptr<KorvixGames::AnalyticsService> service =
      std::make_shared<KorvixGames::AnalyticsService>(std::make_shared<plumtest::FakeLogger>());
  EconomyAnalytics analytics{service};
  // The callback reads the field each time it is called, so a test can unlock a tier midway by
  // assigning activeTiers.
  EconomyStatistics statistics{[this] { return activeTiers; }};
};

TEST_F(EconomyAnalyticsTest, UpgradesOfABatchGoOutAsOneEventPerItemAndTier) {
  // A branch 1 -> 5 -> 6 and the touch collector 0 -> 1, all on tier 0.
  statistics.Reset(1);
  statistics.RegisterBranchUpgrade("Branch_1", "SC", 1, 5, 0);
  // Starts at the level where the previous purchase ended, on the same tier, so the two are
  // expected as one event from 1 to 6.
  statistics.RegisterBranchUpgrade("Branch_1", "SC", 5, 6, 0);
  statistics.RegisterMoneyCollectorUpgradeAnalytics("MoneyCollector", "SC", 0, 1, 0);
  analytics.LogUpgradeBoughtEvents(statistics);
  EXPECT_EQ(Events("upgrade_bought"), (std::vector<std::vector<std::string>>{
                                          UpgradeBoughtParams("Branch", "Branch_1", 1, 6, 0),
                                          UpgradeBoughtParams("Collect", "MoneyCollector", 0, 1, 0),
                                      }));
}

TEST_F(EconomyAnalyticsTest, ABranchUpgradedAcrossATierUnlockReportsPerTierThenTheTier) {
  statistics.Reset(1);
  statistics.RegisterBranchUpgrade("Branch_1", "SC", 0, 3, 0);
  activeTiers = 2;
  statistics.RegisterTierUpgradeAnalytics("Tier_2", "SC", 1);
  // Same branch as before but on tier 1, so it is not merged into the 0 to 3 record. It is still
  // expected right after that record and ahead of the tier, although the tier was registered
  // first, because events are grouped by type and id.
  statistics.RegisterBranchUpgrade("Branch_1", "SC", 3, 4, 1);
  statistics.RegisterMoneyCollectorUpgradeAnalytics("MoneyCollector", "SC", 2, 3, 1);
  analytics.LogUpgradeBoughtEvents(statistics);
  EXPECT_EQ(Events("upgrade_bought"), (std::vector<std::vector<std::string>>{
                                          UpgradeBoughtParams("Branch", "Branch_1", 0, 3, 0),
                                          UpgradeBoughtParams("Branch", "Branch_1", 3, 4, 1),
                                          UpgradeBoughtParams("Tier", "Tier_2", 0, 1, 1),
                                          UpgradeBoughtParams("Collect", "MoneyCollector", 2, 3, 1),
                                      }));
}

TEST_F(EconomyAnalyticsTest, AnEmptyBatchSendsNothing) {
  statistics.Reset(1);
  analytics.LogUpgradeBoughtEvents(statistics);
  // Looks at the whole journal, so a call of another kind would fail too.
  EXPECT_TRUE(journal->empty());
}

TEST_F(EconomyAnalyticsTest, CollectBehaviourWritesTheTouchedTiersLastFirst) {
  struct Case {
    int tiers;
    std::vector<int> touched;
    const char* dna;
  };
  // The cases with only tier 0 or no symmetry fix the direction: touching tier 0 of three must
  // give "001", not "100". The last case expects one event with empty text when there are no
  // tiers.
  const std::vector<Case> cases = {
      {3, {1}, "010"}, {3, {0, 2}, "101"}, {3, {0}, "001"}, {3, {}, "000"}, {1, {0}, "1"}, {0, {}, ""},
  };
  for (const auto& c : cases) {
    // Each case expects exactly one event, so those of earlier cases must go first.
    journal->clear();
    activeTiers = c.tiers;
    // Drops the marks of the case before; without it the second case would read "111" instead of
    // "101".
    statistics.Reset(c.tiers);
    for (const int tier : c.touched) statistics.RegisterCollectOnTier(tier);
    analytics.LogEndSessionEvents(statistics);
    EXPECT_EQ(Events("collect_behaviour"),
              (std::vector<std::vector<std::string>>{{std::string("collected_tier_dna=\"") + c.dna + "\""}}))
        << c.dna;
  }
}

TEST_F(EconomyAnalyticsTest, CollectBehaviourKeepsItsFlagsAcrossSendings) {
  activeTiers = 2;
  statistics.Reset(2);
  statistics.RegisterCollectOnTier(0);
  analytics.LogEndSessionEvents(statistics);
  // A tier unlocked since: the touch on it widens the flags before it is marked.
  activeTiers = 3;
  statistics.RegisterCollectOnTier(2);
  // There is no Reset between the two sendings, so the mark on tier 0 is expected again: flags 1,
  // 0 grow to 1, 0, 1.
  analytics.LogEndSessionEvents(statistics);
  EXPECT_EQ(Events("collect_behaviour"), (std::vector<std::vector<std::string>>{{"collected_tier_dna=\"01\""},
                                                                                {"collected_tier_dna=\"101\""}}));
}

TEST_F(EconomyAnalyticsTest, WelcomeBackSendsTheVideoFlagAndTheSecondsAway) {
  analytics.LogWelcomeBackEvent(true, 21600);
  analytics.LogWelcomeBackEvent(false, 0);
  // The flag is expected as an unquoted 1 or 0, a number and not the text "true".
  EXPECT_EQ(Events("welcome_back_collected"), (std::vector<std::vector<std::string>>{
                                                  {"watched_video=1", "time_away=21600"},
                                                  {"watched_video=0", "time_away=0"},
                                              }));
}

TEST_F(EconomyAnalyticsTest, UserPropertiesAreDecimalText) {
  analytics.SetCollectLevelUserProperty(12);
  analytics.SetLastTierUnlockedProperty(0);
  // Stops the test on a wrong count, since the lines below index the journal directly.
  ASSERT_EQ(journal->size(), 2u);
  EXPECT_EQ((*journal)[0].operation, "SetUserProperty");
  EXPECT_EQ((*journal)[0].name, "collect_level");
  EXPECT_EQ((*journal)[0].value, "12");
  EXPECT_EQ((*journal)[1].name, "last_tier_unlocked");
  EXPECT_EQ((*journal)[1].value, "0");
}

TEST(EconomyAnalyticsConstructionTest, RefusesAMissingFacade) {
  EXPECT_THROW(EconomyAnalytics(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace GameEconomy::Analytics
