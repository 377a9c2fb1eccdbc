// A new player's first power rain and first landmark, played headless through the screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "economy/money_collector.h"
#include "engine/animator.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "features/power_rain_controller.h"
#include "features/ui/feature_screens_builder.h"
#include "features/ui/features_ui_test_world.h"
#include "features/ui/landmarks_ui.h"
#include "features/ui/power_rain_ui.h"

namespace Plumvale2::FeaturesUI {
namespace {

using B = FeatureScreensBuilder;
using plumtest::FeaturesUiTestWorld;
using plumtest::LastTrigger;
using plumtest::Part;
using plumtest::Pressable;
using PowerRain::PowerRainState;

// The steps form one chain, each starting from the state the last one left: a branch, a full
// charge, the open panel, two videos, the rain, a swipe, the cooldown, the quit.
TEST(FeaturesUiScenarioTest, ANewPlayerChargesWatchesTwoVideosAndMakesAnEightfoldRain) {
  FeaturesUiTestWorld world;
  world.StartAndOpen();
  plumtest::PanelPlayer player(world);
  ASSERT_TRUE(player.GrowTree()) << "the first branch";
  world.harness.Step();

  // Play until the button can be pressed: the charge fills it.
  float lastFill = 0;
  // The charge takes 1334 s of game time, so 1400 passes of one second leave some room, yet a
  // charge that stalls still ends the loop. The last pass reads the bar after its step, which is
  // why lastFill must be exactly 1 once the button takes a press.
  for (int second = 0; second < 1400 && !Pressable(B::kPowerRainButton); ++second) {
    world.harness.StepSeconds(1);
    const float fill = Part<engine::Image>(B::kPowerRainCooldownBar)->FillAmount();
    ASSERT_GE(fill, lastFill) << "the bar only fills while charging";
    lastFill = fill;
  }
  ASSERT_TRUE(Pressable(B::kPowerRainButton));
  EXPECT_EQ(lastFill, 1);

  ASSERT_TRUE(world.ui.ClickButton(B::kPowerRainButton));
  world.harness.Step();
  ASSERT_TRUE(world.screens.powerRainPanel->IsOpen());
  // The whole list is compared, so a second popup event or an extra parameter fails here too.
  EXPECT_EQ(world.Events("money_rain_popup"), (std::vector<std::vector<std::string>>{{"video_availability=1"}}));
  EXPECT_EQ(world.ui.ReadText(B::kMultiplierText), "2x");
  // Two videos lift the multiplier from 2x to 8x, that is 2 * 2 * 2. A frame runs after each
  // press, before the next press or reading.
  ASSERT_TRUE(world.ui.ClickButton(B::kWatchAdButton));
  world.harness.Step();
  ASSERT_TRUE(world.ui.ClickButton(B::kWatchAdButton));
  world.harness.Step();
  EXPECT_EQ(world.ui.ReadText(B::kMultiplierText), "8x");
  EXPECT_EQ(LastTrigger(B::kMultiplierBar), "8x");

  // Taken before the rain starts, so that 8 * capacity below counts from the hand as it is without
  // the bonus.
  const auto collector = std::static_pointer_cast<::GameEconomy::MoneyCollector>(world.economy->TouchCollectController());
  const double capacity = collector->GetHandCapacity();
  ASSERT_TRUE(world.ui.ClickButton(B::kMakeRainButton));
  world.harness.Step();
  EXPECT_EQ(world.Rain().GetPowerRainState(), PowerRainState::Raining);
  EXPECT_FALSE(world.screens.powerRainPanel->IsOpen()) << "the panel closes on the rain";
  // The stack of 3 belongs to the eightfold rain (2 * 2 * 2 = 8). The badge's trigger and picture
  // carry the 3, the text beside them the 8.
  EXPECT_EQ(world.Events("money_rain_activate"), (std::vector<std::vector<std::string>>{{"stack=3"}}));
  EXPECT_EQ(LastTrigger(B::kRainEffects), "In");
  EXPECT_EQ(LastTrigger(B::kRainBadge), "Level_3");
  EXPECT_EQ(Part<engine::Image>(B::kRainBadge)->GetSprite().name, "Badges/Level_3");
  EXPECT_EQ(world.ui.ReadText(B::kRainMultiplierText), "8");
  EXPECT_EQ(world.ambience->CurrentBGM(), "bgm_rain_loop");
  EXPECT_EQ(world.ambience->CurrentSFX(), "sfx_ambience_rain_loop");
  EXPECT_EQ(LastTrigger(B::kPowerRainButton), "On");

  // A swipe during the rain takes the smaller of the branch's stock and eight hands.
  player.ShowTree();
  // Gives the branch time to produce more than one hand can take.
  world.harness.StepSeconds(2);
  const auto branch = world.economy->GetActiveBranches().front();
  const double stock = branch->ProducedProfit();
  // Without this the sum below would prove nothing: a stock that fits one hand is taken whole with
  // or without the rain. With a capacity of 10 and a stock of 25, the rain takes min(25, 80) = 25,
  // where one hand would take 10.
  ASSERT_GT(stock, capacity) << "more on the branch than one hand";
  const double before = player.Money();
  player.SwipeAll();
  EXPECT_EQ(player.Money() - before, std::min(stock, 8 * capacity));
  // About 2 of the 30 s are gone, so the bar stands near 28 / 30 = 0.93.
  EXPECT_GT(Part<engine::Image>(B::kRainTimeBarFill)->FillAmount(), 0.8f);
  EXPECT_LT(Part<engine::Image>(B::kRainTimeBarFill)->FillAmount(), 1.0f);

  // After 30 s the rain ends and charging starts again.
  world.harness.StepSeconds(29);
  // The 2 s before the swipe and these 29 s make 31, just past the rain's end.
  EXPECT_EQ(world.Rain().GetPowerRainState(), PowerRainState::Cooldown);
  EXPECT_EQ(LastTrigger(B::kRainEffects), "Out");
  EXPECT_FALSE(FeaturesUiTestWorld::Named(B::kRainGroup)->ActiveSelf());
  EXPECT_EQ(world.ambience->CurrentBGM(), "bgm_gameplay_loop");
  EXPECT_EQ(LastTrigger(B::kPowerRainButton), "Off");
  EXPECT_FALSE(Pressable(B::kPowerRainButton));
  world.harness.StepSeconds(10);
  const float fill = Part<engine::Image>(B::kPowerRainCooldownBar)->FillAmount();
  EXPECT_GT(fill, 0);
  // 10 of 1334 s is a fill of about 0.0075, so the bar has begun again from empty.
  EXPECT_LT(fill, 0.05f);
  EXPECT_EQ(world.Rain().BonusMultiplier, 2) << "the videos went with the rain";

  world.QuitGame();
  // Read after QuitGame, which has shut the databases down by then.
  EXPECT_EQ(plumtest::BadNumbersInFile(world.DatabasePath()), std::vector<std::string>{});
}

// The credits go in between StartGame and OpenScreens, so the screens start with a player who can
// already pay.
TEST(FeaturesUiScenarioTest, ANewPlayerBuysTheFirstLandmarkLevel) {
  FeaturesUiTestWorld world;
  world.StartGame();
  // A quest's reward paid the player.
  world.wallet->AddCredits("SC", 6000, "quest");
  world.wallet->AddCredits("Fruit_Apple", 12, "quest");
  // Read after the reward, so the price check holds whatever money a new player starts with.
  const double money = world.wallet->GetCreditValue("SC");
  world.OpenScreens();
  const int total = world.landmarks->GetTotalLandmarksLevels();

  world.screens.landmarksPanel->Show();  // as the bottom bar opens it
  world.harness.Step();
  EXPECT_EQ(world.ui.ReadText(B::kLandmarksProgressText), "0/" + std::to_string(total));
  // One side must be a std::string, as two character pointers cannot be added; the name becomes
  // "LandmarkBuyButton_Blimp".
  ASSERT_TRUE(world.ui.ClickButton(B::kLandmarkBuyButtonPrefix + std::string("Blimp")));
  world.harness.Step();
  EXPECT_EQ(world.wallet->GetCreditValue("SC"), money - 5000);
  // The first level costs 5000 money and 10 apples: 12 - 10 = 2.
  EXPECT_EQ(world.wallet->GetCreditValue("Fruit_Apple"), 2);
  // A first level that was bought plays "In"; one already owned when the scene starts would play
  // "Level_1".
  EXPECT_EQ(LastTrigger(B::kWorldLandmarkPrefix + std::string("Blimp")), "In");
  world.harness.StepSeconds(1);
  EXPECT_FLOAT_EQ(FeaturesUiTestWorld::Named(B::kWorldLandmarkPrefix + std::string("Blimp"))->GetTransform().LocalScale().x,
                  1) << "grown in";
  world.screens.landmarksPanel->Show();
  world.harness.Step();
  EXPECT_EQ(world.ui.ReadText(B::kLandmarksProgressText), "1/" + std::to_string(total));

  world.QuitGame();
  EXPECT_EQ(plumtest::BadNumbersInFile(world.DatabasePath()), std::vector<std::string>{});
}

}  // namespace
}  // namespace Plumvale2::FeaturesUI
