/*
 * Tests the run-time view of an overseer: the lookup of its level row, its rank, the values taken
 * from row and config, and the ordering by rarity. Make builds each overseer directly from a
 * config and a level, without a database or services, so states such as level -1 can be tried as
 * well.
 */
#include "overseers/overseer_info.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "overseers/overseer_rarity.h"
#include "overseers/overseer_test_world.h"

namespace Plumvale2::OverseerService {
namespace {

using plumtest::Config;
using plumtest::LevelRows;
using plumtest::Table;

OverseerInfo Make(const OverseerConfig& config, int level, bool unlocked = true, int tokens = 0) {
  OverseerDAO row;
  row.Id = config.Id;
  row.Unlocked = unlocked;
  row.Level = level;
  row.TokenCount = tokens;
  // OverseerInfo can't be copied, so it has to be built in the return statement, straight into the
  // caller's variable. The config is copied into its own shared object, so later changes to the
  // caller's config don't reach the overseer.
  return OverseerInfo(row, std::make_shared<const OverseerConfig>(config));
}

TEST(OverseerInfoTest, CurrentLevelDataIsTheRowOfLevelMinusOne) {
  const auto config = Config("a", "Common", 4);
  struct Case {
    int level;
    int expectedRowLevel;  // 0: none
  } cases[] = {{0, 0}, {1, 1}, {3, 3}, {4, 4}, {5, 0}, {-1, 0}};
  // Covers both edges: 0 and -1 fall before the first row, 5 falls just past the fourth.
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const auto overseer = Make(config, c.level);
    const auto* row = overseer.CurrentLevelData();
    if (c.expectedRowLevel == 0) {
      EXPECT_EQ(row, nullptr);
    } else {
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->Level, c.expectedRowLevel);
    }
  }
}

TEST(OverseerInfoTest, RankCountsRankUpRowsBelowTheLevel) {
  // A shared table running past this overseer's MaxLevel, with rank-ups at 5, 10 and 12.
  const auto config = Config("a", "Common", 11, Table(LevelRows(13, {5, 10, 12})));
  // At 5 and 10 the rank-up row is the current one and doesn't count yet. At 11 the rows of 5 and
  // 10 are below, giving 2, while the row of 12 is not.
  const std::pair<int, int> levelToRank[] = {{0, 0}, {1, 0}, {5, 0}, {6, 1}, {10, 1}, {11, 2}};
  for (const auto& [level, rank] : levelToRank) {
    EXPECT_EQ(Make(config, level).Rank(), rank) << "level " << level;
  }
}

TEST(OverseerInfoTest, LevelValuesComeFromTheCurrentRowAndTheConfig) {
  auto config = Config("a", "Rare", 3);
  config.IncomeRarityBoost = 2;
  config.HasAutoMoneyCollector = true;
  config.HasAutoFruitCollector = false;
  auto rows = LevelRows(3);
  // Index 1 is the row of level 2, the level the overseer is made with below.
  rows[1].MoneyBoost = 1.5;
  rows[1].AutoMoneyCollect = 0.25;
  rows[1].SecondsBetweenFruitCollection = 12;
  config.ProgressionConfig = Table(rows);

  const auto overseer = Make(config, 2);
  // The config's boost of 2 times the row's 1.5; LevelBoost leaves the config's factor out.
  EXPECT_DOUBLE_EQ(overseer.MoneyBoost(), 3.0);
  EXPECT_DOUBLE_EQ(overseer.LevelBoost(), 1.5);
  EXPECT_DOUBLE_EQ(overseer.MoneyCollectProportion(), 0.25);
  EXPECT_DOUBLE_EQ(overseer.FruitCollectDelay(), 12);
  EXPECT_TRUE(overseer.HasAutoMoneyCollector());
  EXPECT_FALSE(overseer.HasAutoFruitCollector());
  EXPECT_EQ(overseer.ToString(), "Id: a, Unlocked: True, TokenCount: 0, Level: 2");

  // A locked overseer has no level values; reading one is a caller's fault, not a silent 0.
  const auto locked = Make(config, 0, false);
  EXPECT_THROW((void)locked.MoneyBoost(), std::logic_error);
  EXPECT_THROW((void)locked.FruitCollectDelay(), std::logic_error);
}

TEST(OverseerRarityTest, SortKeysPutLegendaryFirstAndCommonLast) {
  const auto a = Make(Config("a", "Legendary"), 1);
  const auto b = Make(Config("b", "Common"), 1);
  const auto c = Make(Config("c", "Rare"), 1);
  const auto d = Make(Config("d", "Uncommon"), 1);
  const auto e = Make(Config("e", "Epic"), 1);
  EXPECT_EQ(OverseerRarity::GenerateOrderByString(a), "1_a");
  EXPECT_EQ(OverseerRarity::GenerateOrderByString(b), "4_b");
  EXPECT_EQ(OverseerRarity::GenerateOrderByString(c), "2_c");
  // An unknown rarity yields an empty key, without even the id.
  EXPECT_EQ(OverseerRarity::GenerateOrderByString(e), "");
  EXPECT_EQ(OverseerRarity::TextKey("Uncommon"), "manager_rarity_uncommon_txt");
  EXPECT_EQ(OverseerRarity::TextKey("Epic"), "");

  std::vector<const OverseerInfo*> list{&b, &d, &a, &c};
  // The keys are 4_b, 3_d, 1_a and 2_c, so the digit alone decides here.
  OverseerRarity::SortByRarity(list);
  EXPECT_EQ(list, (std::vector<const OverseerInfo*>{&a, &c, &d, &b}));

  // Within a rarity by id, letters regardless of case.
  const auto lowerZ = Make(Config("zed", "Rare"), 1);
  const auto upperB = Make(Config("Bee", "Rare"), 1);
  std::vector<const OverseerInfo*> rare{&lowerZ, &upperB, &c};
  // All three share the prefix 2_, which leaves the ids to decide: bee, c, zed once folded to
  // lower case.
  OverseerRarity::SortByRarity(rare);
  EXPECT_EQ(rare, (std::vector<const OverseerInfo*>{&upperB, &c, &lowerZ}));
}

}  // namespace
}  // namespace Plumvale2::OverseerService
