/*
 * Checks the shared mediator through the analytics calls and database rows it leaves behind in a
 * test world. Most cases build a mediator, log something, step the harness so that spawned work
 * can finish, and compare the recorded parameters as text. Time is driven by hand: the fake UTC
 * clock for load times, harness steps for cooldowns. The stored total lives in the world's
 * database, so a mediator made after a restart goes on from it.
 */
#include "ads/ad_type_mediator.h"

#include <regex>

#include <gtest/gtest.h>

#include "ads/ads_dao.h"
#include "ads/ads_test_world.h"
#include "ads/analytics_events.h"
#include "engine/utc_clock.h"

namespace {

using KorvixGames::MaxMediator::AdsDAO;
using KorvixGames::MaxMediator::AdTypeMediator;
using KorvixGames::MaxMediator::AnalyticsEvents;

class AdTypeMediatorTest : public ::testing::Test {
 protected:
  // The latest impression id is static and outlives a single test, so it is cleared here;
  // otherwise the click test could see an id from an earlier case.
  void SetUp() override { AnalyticsEvents::impressionId.clear(); }
  std::shared_ptr<AdTypeMediator> Make(const std::string& type) {
    return std::make_shared<AdTypeMediator>(world.analytics, world.database, type);
  }
  // Reduces each impression event to its location and three counters: order in the session, order
  // at the placement and order over all sessions. The positions 3 to 6 follow the parameter order
  // of the event, so a change of that order breaks these checks.
  std::vector<std::string> ImpressionCounts() {
    std::vector<std::string> counts;
    for (const auto& call : world.analytics->Named("kx_ads_impression")) {
      auto texts = ParameterTexts(call);
      counts.push_back(texts.at(3) + " " + texts.at(4) + "/" + texts.at(5) + "/" + texts.at(6));
    }
    return counts;
  }

  plumtest::AdsTestWorld world;
};

TEST_F(AdTypeMediatorTest, ImpressionCountsAcrossPlacementsAndRestart) {
  auto interstitial = Make("interstitial");
  interstitial->LogImpression("close_upgrade_screen", "unit");
  // LogImpression returns before its event is sent; the steps let the spawned count read the total
  // and finish.
  world.harness.Step(3);
  interstitial->LogImpression("close_rank_up_screen", "unit");
  world.harness.Step(3);
  // The second impression is at another placement, so its placement order is 1 again while the
  // session and overall orders go to 2.
  EXPECT_EQ(ImpressionCounts(), (std::vector<std::string>{
                                    "kadlocation=close_upgrade_screen kadsession_order=1/kadsession_loc_order=1/kaduser_order=1",
                                    "kadlocation=close_rank_up_screen kadsession_order=2/kadsession_loc_order=1/kaduser_order=2"}));
  const auto first = ParameterTexts(world.analytics->Named("kx_ads_impression").at(0));
  // The id differs on each run, so it is compared with itself here and only its form is checked
  // below.
  EXPECT_EQ(first, (std::vector<std::string>{"kadnetwork=MaxSdk", "kadnetwork_order=0", "kadtype=interstitial",
                                             "kadlocation=close_upgrade_screen", "kadsession_order=1",
                                             "kadsession_loc_order=1", "kaduser_order=1", first.at(7)}));
  // The pattern is that of a random UUID: version digit 4, and a variant digit from 8 to b.
  EXPECT_TRUE(std::regex_match(first.at(7), std::regex("kimpression_id=[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));

  // The old mediator is let go before the restart, so its counters in memory can't carry over. The
  // new one starts its session orders at 1, while the overall order goes on from the stored 2 to
  // 3.
  interstitial.reset();
  world.Restart();
  world.analytics->calls.clear();
  interstitial = Make("interstitial");
  interstitial->LogImpression("close_upgrade_screen", "unit");
  world.harness.Step(3);
  EXPECT_EQ(ImpressionCounts(), (std::vector<std::string>{
                                    "kadlocation=close_upgrade_screen kadsession_order=1/kadsession_loc_order=1/kaduser_order=3"}));
  auto rows = world.harness.Await(AdsDAO::GetData(*world.database));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].AdType, "interstitial");
  EXPECT_EQ(rows[0].TotalImpressions, 3);
}

// Impressions asked for before the stored total has come back each count, and the stored total
// ends at their number.
TEST_F(AdTypeMediatorTest, ImpressionsCloseTogetherEachGetTheirOwnTotal) {
  // With 4 stored, all three impressions are asked for before any step. The first to resume keeps
  // the 4 and makes it 5; the others find the kept count and take 6 and 7.
  world.harness.Await(world.database->InsertData(AdsDAO{"incentivizedInterstitial", 4}));
  auto rewarded = Make("incentivizedInterstitial");
  rewarded->LogImpression("power_rain", "unit");
  rewarded->LogImpression("power_rain", "unit");
  rewarded->LogImpression("welcome_back", "unit");
  world.harness.Step(3);
  EXPECT_EQ(ImpressionCounts(),
            (std::vector<std::string>{"kadlocation=power_rain kadsession_order=1/kadsession_loc_order=1/kaduser_order=5",
                                      "kadlocation=power_rain kadsession_order=2/kadsession_loc_order=2/kaduser_order=6",
                                      "kadlocation=welcome_back kadsession_order=3/kadsession_loc_order=1/kaduser_order=7"}));
  auto rows = world.harness.Await(AdsDAO::GetData(*world.database));
  // One row shows that the writes replaced the row of this ad type instead of adding more.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].TotalImpressions, 7);
  // Each impression has an id of its own.
  const auto ids = world.analytics->Named("kx_ads_impression");
  EXPECT_NE(ParameterTexts(ids[0]).at(7), ParameterTexts(ids[1]).at(7));
}

TEST_F(AdTypeMediatorTest, StoredNegativeTotalCountsFromZero) {
  // ReadStoredTotal raises -9 to 0, so the first impression is number 1 and not -8.
  world.harness.Await(world.database->InsertData(AdsDAO{"interstitial", -9}));
  auto interstitial = Make("interstitial");
  interstitial->LogImpression("x", "unit");
  world.harness.Step(3);
  EXPECT_EQ(ImpressionCounts(), (std::vector<std::string>{"kadlocation=x kadsession_order=1/kadsession_loc_order=1/kaduser_order=1"}));
}

TEST_F(AdTypeMediatorTest, ClickAndCompletionCarryTheLatestImpressionId) {
  auto rewarded = Make("incentivizedInterstitial");
  // No impression has been logged yet, so the click carries the cleared id.
  rewarded->LogImpressionClicked("unit");
  EXPECT_EQ(ParameterTexts(world.analytics->calls.back()), (std::vector<std::string>{"kimpression_id="}));
  rewarded->LogImpression("power_rain", "unit");
  world.harness.Step(3);
  const std::string id = ParameterTexts(world.analytics->Named("kx_ads_impression").at(0)).at(7);
  // Completion and dismissal both send the completed event, told apart by the complete flag, and
  // both reuse the id of the impression before them.
  rewarded->LogImpressionCompleted("unit");
  rewarded->LogImpressionDismissed("unit");
  const auto completed = world.analytics->Named("kx_ads_impression_completed");
  ASSERT_EQ(completed.size(), 2u);
  EXPECT_EQ(ParameterTexts(completed[0]), (std::vector<std::string>{id, "complete=1"}));
  EXPECT_EQ(ParameterTexts(completed[1]), (std::vector<std::string>{id, "complete=0"}));
}

TEST_F(AdTypeMediatorTest, CacheEventsCarryTheLoadTime) {
  auto interstitial = Make("interstitial");
  interstitial->LoadAd();
  // 1.5 seconds on the fake clock must come out as 1500 milliseconds; a failed load is timed just
  // like a successful one.
  engine::UtcClock::AdvanceFake(1.5);
  interstitial->OnFailedLoadedAd();
  interstitial->LogCacheFailed();
  EXPECT_EQ(ParameterTexts(world.analytics->calls.back()),
            (std::vector<std::string>{"kadnetwork=MaxSdk", "kadtype=interstitial", "kcache_load_time=1500",
                                      "kcache_completed=0", "kcache_request_id=request-1", "kbackfill_index=0"}));
  // A new LoadAd restarts the timing, so the result is 250 and not 1750.
  interstitial->LoadAd();
  engine::UtcClock::AdvanceFake(0.25);
  interstitial->OnLoadedAd();
  interstitial->LogCacheCompleted();
  EXPECT_EQ(ParameterTexts(world.analytics->calls.back()).at(2), "kcache_load_time=250");
  EXPECT_EQ(ParameterTexts(world.analytics->calls.back()).at(3), "kcache_completed=1");
}

TEST_F(AdTypeMediatorTest, RevenueGoesToBothEventsAndTheBackends) {
  auto rewarded = Make("incentivizedInterstitial");
  // One paid event gives three calls: two events with equal parameters, then the ad impression
  // call, which alone carries the placement.
  rewarded->LogPaidEvent({"LocalNetwork", "unit-r", 0.0125, "power_rain"});
  EXPECT_EQ(world.analytics->Names(),
            (std::vector<std::string>{"kx_ad_impression_revenue", "ad_impression", "LogAdImpression"}));
  const std::vector<std::string> expected = {"ad_platform=MaxSdk", "ad_source=LocalNetwork", "ad_unit_name=unit-r",
                                             "ad_format=incentivizedInterstitial", "currency=USD", "value=0.0125"};
  EXPECT_EQ(ParameterTexts(world.analytics->calls[0]), expected);
  EXPECT_EQ(ParameterTexts(world.analytics->calls[1]), expected);
  EXPECT_EQ(ParameterTexts(world.analytics->calls[2]),
            (std::vector<std::string>{"value=0.0125", "currency=USD", "network=LocalNetwork", "unit=unit-r",
                                      "placement=power_rain"}));
}

TEST_F(AdTypeMediatorTest, CooldownFollowsScaledTimeAndOnlyGrows) {
  auto interstitial = Make("interstitial");
  // Setting the cooldown time starts no wait by itself; it is only the length that LogImpression
  // pushes, so the time left is still 0.
  interstitial->SetCooldownTime(60);
  EXPECT_EQ(interstitial->GetTimeUntilNextImpressionAvailable(), 0.0f);
  interstitial->UpdateNextImpressionTime(60);
  // The shorter push must not cut the 60 seconds already running, so 30 remain after 30 seconds.
  interstitial->UpdateNextImpressionTime(10);
  world.harness.StepSeconds(30);
  EXPECT_NEAR(interstitial->GetTimeUntilNextImpressionAvailable(), 30.0f, 0.1f);
  // At 61 seconds the difference is negative and is held at 0.
  world.harness.StepSeconds(31);
  EXPECT_EQ(interstitial->GetTimeUntilNextImpressionAvailable(), 0.0f);
}

}  // namespace
