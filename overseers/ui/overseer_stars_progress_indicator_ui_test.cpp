// Stars of a rank, and the way to the next star, over small level tables.
#include "overseers/ui/overseer_stars_progress_indicator_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "overseers/overseer_test_world.h"
#include "overseers/ui/overseer_stars_indicator_ui.h"

namespace Plumvale2::OverseerService::UI::LevelUpPopup {
namespace {

// An overseer at `level` of a table with rank-ups at the given levels.
std::unique_ptr<OverseerInfo> At(int level, int maxLevel, std::vector<int> rankUps) {
  // maxLevel goes in twice, as the config's own limit and as the argument for the level rows. Keep
  // the two equal, or the overseer would be tested against a table that disagrees with its
  // MaxLevel.
  auto config = std::make_shared<OverseerConfig>(
      plumtest::Config("o", "Legendary", maxLevel, plumtest::Table(plumtest::LevelRows(maxLevel, std::move(rankUps)))));
  OverseerDAO row;
  row.Id = "o";
  row.Unlocked = true;
  row.Level = level;
  return std::make_unique<OverseerInfo>(row, config);
}

// Each colour covers five ranks and the count starts again at 1: rank 5 is the fifth bronze star,
// rank 6 the first silver, rank 11 the first gold. The cases sit on both sides of each change;
// rank 0 counts as bronze with no star.
TEST(OverseerStarsIndicatorTest, RanksShowAsBronzeSilverAndGoldStars) {
  struct Case {
    int rank;
    std::string trigger;
    int count;
  };
  for (const Case& c : {Case{0, "SetBronze", 0}, Case{5, "SetBronze", 5}, Case{6, "SetSilver", 1},
                        Case{10, "SetSilver", 5}, Case{11, "SetGold", 1}, Case{15, "SetGold", 5}}) {
    const auto stars = OverseerStarsIndicatorUI::ForRank(c.rank);
    EXPECT_EQ(stars.trigger, c.trigger) << c.rank;
    EXPECT_EQ(stars.count, c.count) << c.rank;
  }
  // Caught by hand because the message matters as well as the type. ADD_FAILURE is reached only
  // when rank 16 is accepted.
  try {
    OverseerStarsIndicatorUI::ForRank(16);
    ADD_FAILURE() << "rank 16";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "Maximum Rank suported is 15");
  }
}

// A rank-up counts only once the level is above it: with rank-ups at 5 and 10, level 5 is still
// rank 0 with a full bar, and level 6 is rank 1 with a bar of 0.2.
TEST(OverseerStarsProgressTest, TheBarRunsFromTheLastRankUpToTheNext) {
  struct Case {
    int level;
    int maxLevel;
    std::vector<int> rankUps;
    float bar;
    int goalRank;
  };
  for (const Case& c : {
           Case{6, 11, {5, 10}, 0.2f, 2},     // rank 1: (6 - 5) / (10 - 5)
           Case{5, 11, {5, 10}, 1.0f, 1},     // rank 0: (5 - 1) / (5 - 1)
           Case{1, 11, {5, 10}, 0.0f, 1},
           Case{12, 15, {5, 10}, -0.2f, 3},   // no rank-up left: (12 - 10) / (0 - 10), shown empty
       }) {
    const auto overseer = At(c.level, c.maxLevel, c.rankUps);
    EXPECT_FLOAT_EQ(OverseerStarsProgressIndicatorUI::GetBarProgression(*overseer), c.bar) << c.level;
    EXPECT_EQ(OverseerStarsProgressIndicatorUI::GoalRank(*overseer), c.goalRank) << c.level;
  }
}

// At level 76 all 15 rank-ups lie behind, so simply adding one would give rank 16, for which
// GetSpriteForRank throws. The limit is the top rank and not the table's number of rank-ups: level
// 12 of 15 with two rank-ups aims at rank 3 above.
TEST(OverseerStarsProgressTest, PastTheLastRankUpTheGoalIsTheTopStarAndAtMaxLevelTheCurrentOne) {
  std::vector<int> rankUps;
  for (int level = 5; level <= 75; level += 5) rankUps.push_back(level);  // 15 rank-ups below MaxLevel 80
  for (int level : {76, 79}) {
    const auto overseer = At(level, 80, rankUps);
    ASSERT_EQ(overseer->Rank(), 15);
    EXPECT_EQ(OverseerStarsProgressIndicatorUI::GoalRank(*overseer), 15) << level;
    EXPECT_EQ(OverseerStarsProgressIndicatorUI::GetSpriteForRank(OverseerStarsProgressIndicatorUI::GoalRank(*overseer)),
              OverseerStarsIndicatorUI::kGoldStarSprite);
  }
  const auto atMax = At(80, 80, rankUps);
  EXPECT_EQ(OverseerStarsProgressIndicatorUI::GoalRank(*atMax), 15);
  const auto smallAtMax = At(11, 11, {5, 10});
  EXPECT_EQ(OverseerStarsProgressIndicatorUI::GoalRank(*smallAtMax), 2) << "at MaxLevel: the star of the current rank";
}

}  // namespace
}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
