// A new player's first purchases in the upgrade panel, played by name as a player would: the panel
// opened by the bottom bar's event, the first branch grown, then x1, x5, x10 and x25 bought with
// the quantity button tapped, and Max chosen as the panel's code can choose it. Money comes from
// swiping the branches; every purchase takes exactly the price the button showed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/currency_abbreviator.h"
#include "hud/upgrade/upgrade_ui_test_world.h"

namespace Plumvale2::GameEconomy::UI {
namespace {

using Builder = UpgradePanelBuilder;
using Plumvale2::Utils::CurrencyAbbreviator;

// Swipes every branch every few seconds until the money reaches `target`.
void EarnAtLeast(plumtest::UpgradeUITestWorld& world, double target) {
  for (int round = 0; world.Money() < target && round < 2000; ++round) {
    world.harness().StepSeconds(2);
    world.player.SwipeAll();
  }
  ASSERT_GE(world.Money(), target);
}

TEST(UpgradeScenario, ANewPlayerGrowsTheFirstBranchAndBuysEachQuantity) {
  plumtest::UpgradeUITestWorld world(0.2);
  world.StartGame();
  world.ShowTree();
  world.Open();
  ASSERT_TRUE(world.Panel().IsOpen());
  EXPECT_FALSE(world.Card().gameObject()->ActiveSelf()) << "no branch yet: no touch card";

  // 1. Grow the first branch: the price on the button is what leaves the wallet.
  const double start = world.Money();
  const double growCost = world.game.economy->GetTreeUpgradeCost();
  EXPECT_EQ(world.Read(Builder::kGrowTreePrice), "Grow " + CurrencyAbbreviator::Abbreviate(growCost));
  ASSERT_TRUE(world.ui.ClickButton(Builder::kGrowTreeButton));
  world.harness().Step();
  EXPECT_EQ(world.Money(), start - growCost);
  EXPECT_FALSE(world.Panel().IsOpen()) << "a growth closes the panel";
  EXPECT_EQ(world.ads->interstitialsShown, std::vector<std::string>{"close_upgrade_screen"});

  const auto branch = world.FirstBranch();
  ASSERT_TRUE(branch->IsActive());
  world.ShowTree();
  const std::string button = Builder::kUpgradeButtonPrefix + branch->Name();
  const std::string priceText = Builder::kUpgradeButtonPricePrefix + branch->Name();
  const std::string levelText = Builder::kUpgradeButtonLevelPrefix + branch->Name();

  // 2. x1, x5, x10, x25, each chosen by tapping the quantity button from the one before.
  world.Open();
  EXPECT_TRUE(world.Card().gameObject()->ActiveSelf());
  int taps = 0;
  for (const int n : {1, 5, 10, 25}) {
    SCOPED_TRACE("x" + std::to_string(n));
    for (; taps < (n == 1 ? 0 : n == 5 ? 1 : n == 10 ? 2 : 3); ++taps) ASSERT_TRUE(world.ui.ClickButton(Builder::kMultiplierButton));
    world.harness().Step();
    EXPECT_EQ(world.Read(Builder::kMultiplierLabel), "x" + std::to_string(n));
    const double price = branch->GetUpgradeCostForN(n);
    EarnAtLeast(world, price);
    const std::string shown = world.Read(priceText);
    EXPECT_EQ(shown, CurrencyAbbreviator::Abbreviate(price));
    const int level = branch->UpgradeLevel();
    const double before = world.Money();
    ASSERT_TRUE(world.ui.ClickButton(button));
    EXPECT_EQ(world.Money(), before - price);
    EXPECT_EQ(CurrencyAbbreviator::Abbreviate(before - world.Money()), shown);
    EXPECT_EQ(branch->UpgradeLevel(), level + n);
    EXPECT_EQ(world.Read(levelText), "Lv " + std::to_string(level + n));
  }

  // 3. Max: as many levels as the money buys, at the price shown for them.
  world.Controller().OnChangeMultiplierState(::GameEconomy::UpgradeMultiplierState::Max);
  EarnAtLeast(world, branch->GetUpgradeCostForN(3));
  const double before = world.Money();
  const double price = branch->GetMaxUpgradeCost(before);
  const std::string shown = world.Read(priceText);
  EXPECT_EQ(shown, CurrencyAbbreviator::Abbreviate(price));
  const int level = branch->UpgradeLevel();
  ASSERT_TRUE(world.ui.ClickButton(button));
  EXPECT_EQ(world.Money(), before - price);
  EXPECT_GE(branch->UpgradeLevel(), level + 2);
  EXPECT_GE(world.Money(), 0);

  // 4. The saved game holds the levels and the balance together.
  world.harness().Step();
  const auto memory = plumtest::SavedProgress::InMemory(world.game);
  const auto file = plumtest::SavedProgress::InFile(world.game);
  EXPECT_EQ(file.levels.at("branch " + branch->Name()), memory.levels.at("branch " + branch->Name()));
  EXPECT_EQ(file.balances.at("SC"), memory.balances.at("SC"));

  ASSERT_TRUE(world.ui.ClickButton(Builder::kCloseButton));
  EXPECT_EQ(world.ads->interstitialsShown.size(), 2u);
}

}  // namespace
}  // namespace Plumvale2::GameEconomy::UI
