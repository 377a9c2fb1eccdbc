/*
 * Tests the landmark service against a test world that supplies the database, products, wallet and
 * analytics. Most cases start a service with a small configuration, fund the wallet, upgrade, and
 * compare the service's memory with the stored rows and balances. Restart cases release the
 * service, restart the world and start again over the same data. The last test checks the shipped
 * configuration instead.
 */
#include "features/landmarks_service.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log_capture.h"
#include "engine/resources.h"
#include "features/landmark_analytics.h"
#include "features/landmark_drm.h"
#include "shop/virtual_products/virtual_product_drm.h"
#include "shop/virtual_products/virtual_products_test_world.h"

namespace Plumvale2::Landmarks {
namespace {

using VirtualProducts::ProductPrice;
using VirtualProducts::VirtualProductsListConfig;
using VirtualProducts::Persistence::VirtualProductDRM;

// Makes levels numbered from 1 without gaps, each with an image such as "Landmarks/Castle_2" and
// no boost.
LandmarkConfigEntry Entry(const std::string& name, int rank, int levels) {
  LandmarkConfigEntry entry{name, "landmark_" + name, rank, {}};
  for (int level = 1; level <= levels; ++level) entry.Levels.push_back({level, "Landmarks/" + name + "_" + std::to_string(level), 0});
  return entry;
}

// A castle (rank 2, 3 levels), a blimp (rank 0, 3 levels) and a pool (rank 2, 4 levels). Level n
// of each costs 1000 * n money and n apples; from level 2 on, also n oranges.
LandmarksConfig TestConfig() { return {{Entry("Castle", 2, 3), Entry("Blimp", 0, 3), Entry("Pool", 2, 4)}}; }

// Derived from TestConfig, so each of its levels has exactly one product. The ids are spelled out
// by hand instead of through ProductId, so a change to that method's format shows up as failing
// tests.
VirtualProductsListConfig TestProducts() {
  VirtualProductsListConfig list{LandmarksService::LANDMARKS_VIRTUAL_PRODUCTS, {}};
  for (const auto& entry : TestConfig().LandmarkConfigEntries)
    for (const auto& level : entry.Levels) {
      std::vector<ProductPrice> fruits{{"Fruit_Apple", double(level.Level)}};
      if (level.Level >= 2) fruits.push_back({"Fruit_Orange", double(level.Level)});
      list.Products.push_back({entry.AssetName + "_" + std::to_string(level.Level), {"SC", 1000.0 * level.Level}, fruits});
    }
  return list;
}

class LandmarksServiceTest : public ::testing::Test {
 protected:
  // Returns only when Init has finished; a failed Init throws out of Await. Called again after a
  // restart, it loads what the earlier service stored.
  std::shared_ptr<LandmarksService> Start(LandmarksConfig config = TestConfig()) {
    auto service = std::make_shared<LandmarksService>(world.Database(), std::move(config), TestProducts());
    world.harness.Await(service->Init(world.products));
    return service;
  }
  // The reference leads into the service's own list, so it shows later upgrades too. An absent
  // landmark throws and fails the test, as there is no entry to return.
  const LandmarkEntry& Find(const LandmarksService& service, LandmarkEnum name) {
    for (const auto& entry : service.GetLandmarks())
      if (entry.Name == name) return entry;
    throw std::runtime_error("no such landmark");
  }
  // Reads the rows from the database, not from the service, so a test can tell a level held in
  // memory from a stored one.
  std::map<std::string, int> StoredLevels() {
    std::map<std::string, int> levels;
    for (const auto& row : world.StoredRows<LandmarkDRM>()) levels[row.Id] = row.Level;
    return levels;
  }
  // Sets the balances outright, not adding to them, and saves them so that the stored balances
  // start out equal to the wallet's.
  void Fund(double money, double apples, double oranges) {
    world.wallet->SetCredits("SC", money, "test");
    world.wallet->SetCredits("Fruit_Apple", apples, "test");
    world.wallet->SetCredits("Fruit_Orange", oranges, "test");
    world.wallet->SaveCredits();
  }
  struct Outcome {
    bool success = false;
    // Stays empty when the callback receives a null entry, which is how a failed upgrade is told
    // from one that reports level 0.
    std::optional<int> entryLevel;
    LandmarkLevel level;
  };
  Outcome Upgrade(LandmarksService& service, LandmarkEnum name) {
    Outcome outcome;
    // The service calls back before UpgradeLandmark returns, so capturing the local outcome by
    // reference works and it is filled when returned.
    service.UpgradeLandmark(name, [&](bool success, const LandmarkEntry* entry, const LandmarkLevel& level) {
      outcome.success = success;
      if (entry) outcome.entryLevel = entry->Level;
      outcome.level = level;
    });
    return outcome;
  }

  plumtest::VirtualProductsTestWorld world;
};

TEST_F(LandmarksServiceTest, AFirstStartStoresLevelZeroAndOffersLevelOneByUnlockRank) {
  auto service = Start();
  std::vector<LandmarkEnum> order;
  for (const auto& entry : service->GetLandmarks()) order.push_back(entry.Name);
  // The configuration lists the castle first, but the blimp's rank 0 sorts before rank 2; castle
  // and pool tie and keep their order.
  EXPECT_EQ(order, (std::vector<LandmarkEnum>{LandmarkEnum::Blimp, LandmarkEnum::Castle, LandmarkEnum::Pool}))
      << "by rank, equal ranks in configuration order";
  const auto& castle = Find(*service, LandmarkEnum::Castle);
  EXPECT_EQ(castle.Level, 0);
  EXPECT_EQ(castle.RankUnlock, 2);
  EXPECT_EQ(castle.DisplayNameKey, "landmark_Castle");
  EXPECT_EQ(castle.CostToUpgrade, 1000);
  ASSERT_TRUE(castle.additinalCost);
  ASSERT_EQ(castle.additinalCost->size(), 1u);
  EXPECT_EQ((*castle.additinalCost)[0].Currency, "Fruit_Apple");
  // Rows are written even at level 0, for configured landmarks only.
  EXPECT_EQ(StoredLevels(), (std::map<std::string, int>{{"Blimp", 0}, {"Castle", 0}, {"Pool", 0}}));
  // 3 castle, 3 blimp and 4 pool levels.
  EXPECT_EQ(service->GetTotalLandmarksLevels(), 10);
  EXPECT_EQ(service->GetLandmarkLevelConfig(LandmarkEnum::Pool, 4), (LandmarkLevel{4, "Landmarks/Pool_4", 0}));
  // The castle ends at level 3, so the next number gives the empty record.
  EXPECT_EQ(service->GetLandmarkLevelConfig(LandmarkEnum::Castle, 4), LandmarkLevel{});
  EXPECT_EQ(service->GetLandmarkLevelConfig(LandmarkEnum::Yacht, 1), LandmarkLevel{}) << "not configured";
}

TEST_F(LandmarksServiceTest, BuyingLevelsPaysTheirPricesUpToTheLastLevel) {
  auto service = Start();
  Fund(100000, 100, 100);

  auto outcome = Upgrade(*service, LandmarkEnum::Castle);
  EXPECT_TRUE(outcome.success);
  EXPECT_EQ(outcome.entryLevel, 1);
  EXPECT_EQ(outcome.level, (LandmarkLevel{1, "Landmarks/Castle_1", 0}));
  // Level 1 costs 1000 money and 1 apple: 100000 becomes 99000 and 100 apples become 99.
  EXPECT_EQ(world.wallet->GetCreditValue("SC"), 99000);
  EXPECT_EQ(world.wallet->GetCreditValue("Fruit_Apple"), 99);
  // This reference is kept through the upgrades below, which change the entry in place; that is
  // why castle.Level can be read as 3 later.
  const auto& castle = Find(*service, LandmarkEnum::Castle);
  EXPECT_EQ(castle.CostToUpgrade, 2000);
  ASSERT_TRUE(castle.additinalCost);
  EXPECT_EQ(castle.additinalCost->size(), 2u) << "level 2 also costs oranges";

  EXPECT_TRUE(Upgrade(*service, LandmarkEnum::Castle).success);
  EXPECT_TRUE(Upgrade(*service, LandmarkEnum::Castle).success);
  EXPECT_EQ(castle.Level, 3);
  EXPECT_EQ(castle.CostToUpgrade, 0) << "the last level has no next price";
  EXPECT_FALSE(castle.additinalCost);
  // Taken after three purchases, so the refused fourth one can be shown to cost nothing.
  const double money = world.wallet->GetCreditValue("SC");
  engine::LogCapture log;
  outcome = Upgrade(*service, LandmarkEnum::Castle);
  EXPECT_FALSE(outcome.success);
  EXPECT_FALSE(outcome.entryLevel);
  EXPECT_EQ(world.wallet->GetCreditValue("SC"), money);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "\"Castle\" has no level 4 to buy"));
  EXPECT_EQ(StoredLevels().at("Castle"), 3);
  EXPECT_EQ(world.StoredBalances().at("SC"), money) << "each level wrote the balances with it";
}

TEST_F(LandmarksServiceTest, OneUnitShortOfAnyPriceDebitsNothing) {
  auto service = Start();
  Upgrade(*service, LandmarkEnum::Pool);  // unpaid: nothing changes
  // Level 1 of the pool costs 1000 money and 1 apple. The first case lacks one unit of money, the
  // second has the money but no apple, so the second also shows that no money is taken when only
  // the fruit is short.
  for (const auto& [money, apples, oranges] : {std::tuple{999.0, 1.0, 0.0}, std::tuple{1000.0, 0.0, 0.0}}) {
    Fund(money, apples, oranges);
    const auto outcome = Upgrade(*service, LandmarkEnum::Pool);
    EXPECT_FALSE(outcome.success);
    EXPECT_FALSE(outcome.entryLevel);
    EXPECT_EQ(outcome.level, LandmarkLevel{});
    EXPECT_EQ(world.wallet->GetCreditValue("SC"), money);
    EXPECT_EQ(world.wallet->GetCreditValue("Fruit_Apple"), apples);
    EXPECT_EQ(Find(*service, LandmarkEnum::Pool).Level, 0);
  }
  EXPECT_EQ(StoredLevels().at("Pool"), 0);
  // A refused purchase leaves no product row either, so the level would not count as bought after
  // a restart.
  EXPECT_TRUE(world.StoredRows<VirtualProductDRM>().empty());
}

TEST_F(LandmarksServiceTest, LevelsAndPricesSurviveARestart) {
  auto service = Start();
  Fund(100000, 100, 100);
  ASSERT_TRUE(Upgrade(*service, LandmarkEnum::Blimp).success);
  ASSERT_TRUE(Upgrade(*service, LandmarkEnum::Blimp).success);
  ASSERT_TRUE(Upgrade(*service, LandmarkEnum::Pool).success);
  // The service shares the world's database, so it is released before the world restarts.
  service.reset();

  world.Restart();
  service = Start();
  EXPECT_EQ(Find(*service, LandmarkEnum::Blimp).Level, 2);
  // At level 2 the next price is that of level 3.
  EXPECT_EQ(Find(*service, LandmarkEnum::Blimp).CostToUpgrade, 3000);
  EXPECT_EQ(Find(*service, LandmarkEnum::Pool).Level, 1);
  EXPECT_EQ(Find(*service, LandmarkEnum::Castle).Level, 0);
  // Blimp levels 1 and 2 cost 1000 and 2000, pool level 1 costs 1000, which leaves 96000.
  EXPECT_EQ(world.wallet->GetCreditValue("SC"), 100000 - 1000 - 2000 - 1000);
  // Of the three levels bought, only the blimp's second costs oranges, two of them.
  EXPECT_EQ(world.wallet->GetCreditValue("Fruit_Orange"), 100 - 2);
  EXPECT_TRUE(Upgrade(*service, LandmarkEnum::Blimp).success);
  EXPECT_EQ(Find(*service, LandmarkEnum::Blimp).Level, 3);
}

// A level whose product was stored bought is the landmark's level even when its own row says
// less (a row lost, or written by an older build that stored them apart).
TEST_F(LandmarksServiceTest, ABoughtLevelIsNeverLostToAnOlderRow) {
  auto service = Start();
  Fund(100000, 100, 100);
  ASSERT_TRUE(Upgrade(*service, LandmarkEnum::Pool).success);
  ASSERT_TRUE(Upgrade(*service, LandmarkEnum::Pool).success);
  service.reset();
  ASSERT_EQ(StoredLevels().at("Pool"), 2);
  // Only the landmark's row is set back; the product rows of Pool_1 and Pool_2 stay, and they are
  // what the level is recovered from.
  world.Execute("update LandmarkDRM set Level = 0 where Id = 'Pool'");
  const double money = world.StoredBalances().at("SC");

  world.Restart();
  engine::LogCapture log;
  service = Start();
  // The stored 0 loses to the highest bought level, 2, so the next price is 3 * 1000.
  EXPECT_EQ(Find(*service, LandmarkEnum::Pool).Level, 2);
  EXPECT_EQ(Find(*service, LandmarkEnum::Pool).CostToUpgrade, 3000);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "\"Pool\" was stored at level 0 but its level 2 was bought"));
  EXPECT_EQ(StoredLevels().at("Pool"), 2) << "the row is mended";
  EXPECT_EQ(world.wallet->GetCreditValue("SC"), money) << "nothing is paid again";
}

TEST_F(LandmarksServiceTest, StoredRowsOfUnknownLandmarksAndNegativeLevelsAreMended) {
  // Written before the first start, so Init meets one name outside the enum and one negative
  // level.
  world.harness.Await(world.Database()->InsertData(std::vector<LandmarkDRM>{{"Gazebo", 3}, {"Castle", -2}}));
  engine::LogCapture log;
  auto service = Start();
  EXPECT_EQ(service->GetLandmarks().size(), 3u);
  EXPECT_EQ(Find(*service, LandmarkEnum::Castle).Level, 0);
  EXPECT_EQ(Find(*service, LandmarkEnum::Castle).CostToUpgrade, 1000);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "unknown landmark \"Gazebo\""));
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "\"Castle\" was stored at level -2; it counts as 0"));
  // The unknown row is skipped, not deleted, so Gazebo keeps its 3; the castle's -2 is overwritten
  // with 0.
  EXPECT_EQ(StoredLevels(), (std::map<std::string, int>{{"Blimp", 0}, {"Castle", 0}, {"Gazebo", 3}, {"Pool", 0}}));
}

TEST_F(LandmarksServiceTest, AnEntryNamingNoLandmarkFailsInit) {
  auto config = TestConfig();
  // The other three entries are valid, so the empty list below shows that one bad name stops the
  // whole load.
  config.LandmarkConfigEntries.push_back(Entry("Lighthouse", 1, 3));
  auto service = std::make_shared<LandmarksService>(world.Database(), config, TestProducts());
  EXPECT_THROW(world.harness.Await(service->Init(world.products)), std::runtime_error);
  EXPECT_TRUE(service->GetLandmarks().empty());
}

// The debits, the product's row and the landmark's row are one request: when one of them cannot
// be written, the stored balances stay as they were.
TEST_F(LandmarksServiceTest, ALevelItsProductAndTheBalancesReachTheFileTogether) {
  auto service = Start();
  Fund(5000, 10, 10);
  const auto before = world.StoredBalances();
  // Created after Start, so the level 0 rows are already stored and the trigger first strikes at
  // the upgrade. It refuses only the landmark's row; the debits and the product's row could be
  // written on their own.
  world.Execute("create trigger Refuse before insert on LandmarkDRM begin select raise(abort, 'disk full'); end");
  engine::LogCapture log;
  // The upgrade reports success because its result does not wait for the write; the failure
  // appears only in the log.
  ASSERT_TRUE(Upgrade(*service, LandmarkEnum::Castle).success);
  // The refused row takes the rest of the request with it: the balances are unchanged, no product
  // row exists and the castle stays at the level 0 that Start stored.
  EXPECT_EQ(world.StoredBalances(), before);
  EXPECT_TRUE(world.StoredRows<VirtualProductDRM>().empty());
  EXPECT_EQ(StoredLevels().at("Castle"), 0);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "disk full"));
}

TEST_F(LandmarksServiceTest, OpeningTheScreenIsReported) {
  Analytics::LandmarkAnalytics analytics(world.analytics);
  // Earlier entries are dropped, so the count below covers this event alone.
  world.journal->clear();
  analytics.LogLandmarksScreenOpened();
  ASSERT_EQ(world.journal->size(), 1u);
  EXPECT_EQ((*world.journal)[0].operation, "SendEvent");
  EXPECT_EQ((*world.journal)[0].name, "landmarks_menu");
  EXPECT_TRUE((*world.journal)[0].parameters.empty());
}

// The game's own data: nine landmarks, 3 to 5 levels each, one product per level with growing
// prices in money and known fruits, unlock ranks that the quest ranks reach.
TEST(ShippedLandmarksTest, TheDataOffersEveryLevelOfTheNineLandmarks) {
  plumtest::VirtualProductsTestWorld world;
  const auto config = LandmarksConfig::Load(LandmarksService::LANDMARKS_CONFIG_PATH);
  const auto products = VirtualProductsListConfig::Load(LandmarksService::LANDMARKS_VIRTUAL_PRODUCTS_CONFIG_PATH);
  EXPECT_EQ(products.AssetName, LandmarksService::LANDMARKS_VIRTUAL_PRODUCTS);
  const auto ranks = engine::Resources::LoadJson("QuestRankConfig");
  ASSERT_TRUE(ranks);
  // Ranks count from 0, so the highest valid unlock rank is rankCount - 1.
  const int rankCount = static_cast<int>(ranks->at("Ranks").size());
  const auto credits = engine::Resources::LoadJson("CreditConfig");
  ASSERT_TRUE(credits);
  std::set<std::string> fruits;
  // The known fruits are the credits whose name begins with "Fruit_"; each extra price must use
  // one of them.
  for (const auto& credit : credits->at("credits"))
    if (credit.at("Name").get<std::string>().rfind("Fruit_", 0) == 0) fruits.insert(credit.at("Name").get<std::string>());

  // The pointers lead into products.Products, which must stay unchanged while the map is used.
  // Each product matched to a level is erased, so what is left at the end belongs to no level.
  std::map<std::string, const VirtualProducts::VirtualProductConfig*> byId;
  for (const auto& product : products.Products) byId[product.Id] = &product;
  std::set<std::string> names;
  std::set<int> unlockRanks;
  for (const auto& entry : config.LandmarkConfigEntries) {
    SCOPED_TRACE(entry.AssetName);
    const auto landmark = LandmarkEnumFromName(entry.AssetName);
    ASSERT_TRUE(landmark);
    names.insert(entry.AssetName);
    unlockRanks.insert(entry.UnlockRank);
    EXPECT_GE(entry.UnlockRank, 0);
    EXPECT_LT(entry.UnlockRank, rankCount);
    EXPECT_GE(entry.Levels.size(), 3u);
    EXPECT_LE(entry.Levels.size(), 5u);
    // Starts again for each landmark, so prices must rise strictly within one landmark, and its
    // first level must cost more than nothing.
    double lastMoney = 0;
    for (std::size_t i = 0; i < entry.Levels.size(); ++i) {
      // Levels must be numbered 1, 2, 3 in order, because the service moves from one to the next
      // by adding 1.
      EXPECT_EQ(entry.Levels[i].Level, static_cast<int>(i) + 1);
      EXPECT_EQ(entry.Levels[i].Image, "Landmarks/" + entry.AssetName + "_" + std::to_string(i + 1));
      const auto found = byId.find(LandmarksService::ProductId(*landmark, entry.Levels[i].Level));
      // Stops the test here, since the following lines dereference the iterator.
      ASSERT_NE(found, byId.end());
      EXPECT_EQ(found->second->MainCurrencyPrice.Currency, "SC");
      EXPECT_GT(found->second->MainCurrencyPrice.Price, lastMoney);
      lastMoney = found->second->MainCurrencyPrice.Price;
      EXPECT_FALSE(found->second->AdditionalCurrencies.empty());
      for (const auto& price : found->second->AdditionalCurrencies) EXPECT_TRUE(fruits.count(price.Currency)) << price.Currency;
      // Comes last because erasing invalidates found. It also makes a second level with the same
      // product id fail the lookup above.
      byId.erase(found);
    }
  }
  // Each name was found in the enum, so nine different ones cover all its members.
  EXPECT_EQ(names.size(), 9u);
  EXPECT_TRUE(byId.empty()) << "a product for no level";
  // The set is sorted, so its ends are the lowest and highest unlock rank: at least one landmark
  // is open from rank 0, and at least one waits for the last rank.
  EXPECT_EQ(*unlockRanks.begin(), 0);
  EXPECT_EQ(*unlockRanks.rbegin(), rankCount - 1);

  // And the service loads them, registering every product.
  LandmarksService service(world.Database());
  world.harness.Await(service.Init(world.products));
  EXPECT_EQ(service.GetLandmarks().size(), 9u);
  // Nothing has been bought in this world, so every listed product must still be on offer.
  EXPECT_EQ(world.products->GetProducts(LandmarksService::LANDMARKS_VIRTUAL_PRODUCTS).size(), products.Products.size());
}

}  // namespace
}  // namespace Plumvale2::Landmarks
