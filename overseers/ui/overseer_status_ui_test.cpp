// The bonus texts of the level-up popup and the growth its rising texts show.
#include "overseers/ui/overseer_status_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "overseers/overseer_test_world.h"
#include "overseers/ui/stat_increase_text_feedback.h"

namespace Plumvale2::OverseerService::UI::LevelUpPopup {
namespace {

TEST(OverseerStatusTextTest, BonusesReadAsThePopupShowsThem) {
  EXPECT_EQ(OverseerStatusUI::MultiplierText(1.5, engine::CultureInfo::Invariant()), "1.5");
  EXPECT_EQ(OverseerStatusUI::MoneyCollectorText(0.125), "12.5%");
  EXPECT_EQ(OverseerStatusUI::FruitCollectorText(12), "5");
  // A wait the loader lets through but that drops nothing: 0 fruit a minute, never inf or NaN.
  for (double seconds : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    EXPECT_EQ(OverseerStatusUI::FruitCollectorText(seconds), "0") << seconds;
  // The comma comes from the culture passed in. ASSERT stops the test before the null pointer
  // would be dereferenced.
  const auto* pt = engine::CultureInfo::ForLanguageCode("pt");
  ASSERT_NE(pt, nullptr);
  EXPECT_EQ(OverseerStatusUI::MultiplierText(1.5, *pt), "1,5");
}

// One stat with its table rows on both sides of a level-up. The rows get their level numbers in
// the loop, so the cases leave them out.
struct StatCase {
  const char* what;
  IncreasedOverseerStatEnum stat;
  double incomeRarityBoost;
  OverseerInfo::LevelData before;
  OverseerInfo::LevelData after;
  std::string text;
};

// Bonus: 2 * (2 - 1.5) = 1. Money: (0.25 - 0.2) * 100 = 5. Fruit: 60 / 24 - 60 / 30 = 0.5. A wait
// of 0 counts as 0 fruit, so going to or from 12 seconds changes the rate by 5.
TEST(StatIncreaseTextTest, TheGrowthOfEachStatFromOneLevelToTheNext) {
  auto row = [](double boost, double collect, double seconds) {
    OverseerInfo::LevelData data;
    data.MoneyBoost = boost;
    data.AutoMoneyCollect = collect;
    data.SecondsBetweenFruitCollection = seconds;
    return data;
  };
  for (const StatCase& c : {
           StatCase{"bonus", IncreasedOverseerStatEnum::BonusGain, 2, row(1.5, 0, 30), row(2, 0, 30), "+1"},
           StatCase{"money", IncreasedOverseerStatEnum::MoneyCollectTime, 1, row(1, 0.2, 30), row(1, 0.25, 30), "+5"},
           StatCase{"fruit", IncreasedOverseerStatEnum::FruitCollectTime, 1, row(1, 0, 30), row(1, 0, 24), "+0.5"},
           StatCase{"fruit from no wait", IncreasedOverseerStatEnum::FruitCollectTime, 1, row(1, 0, 0), row(1, 0, 12),
                    "+5"},
           StatCase{"fruit to no wait", IncreasedOverseerStatEnum::FruitCollectTime, 1, row(1, 0, 12), row(1, 0, 0),
                    "-5"},
       }) {
    // The cases are const, so the rows are copied before they are numbered 1 and 2.
    auto before = c.before;
    auto after = c.after;
    before.Level = 1;
    after.Level = 2;
    auto config = std::make_shared<OverseerConfig>(plumtest::Config("o", "Rare", 2, plumtest::Table({before, after})));
    // Set on the config itself, since only the bonus stat multiplies by it; the other cases keep
    // it at 1.
    config->IncomeRarityBoost = c.incomeRarityBoost;
    OverseerDAO dao;
    dao.Id = "o";
    dao.Unlocked = true;
    dao.Level = 2;
    const OverseerInfo overseer(dao, config);
    // The levels compared are the arguments 1 and 2; Increase does not read the overseer's own
    // level.
    const auto increase = StatIncreaseTextFeedback::Increase(c.stat, overseer, 1, 2);
    ASSERT_TRUE(increase) << c.what;
    EXPECT_TRUE(std::isfinite(*increase)) << c.what;
    // Comparing the text with its two decimals hides the small binary error of a difference such
    // as 0.25 - 0.2.
    EXPECT_EQ(StatIncreaseTextFeedback::Text(*increase), c.text) << c.what;
  }
}

}  // namespace
}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
