/*
 * Plays the power-rain panel, the bottom bar's button and the rain effects in a whole test world,
 * with an ads service that answers when told. RainRun carries the steps the panel tests share:
 * Start, then Charge to Ready, then Open, since Panel needs the screens and a press needs a
 * charged rain. The table test gives each case its own RainRun, while the fixture tests inherit
 * one. Many presses call the view's methods directly, which passes by a disabled button and so
 * reaches the refusals behind it.
 */
#include "features/ui/power_rain_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "features/power_rain_controller.h"
#include "features/ui/feature_screens_builder.h"
#include "features/ui/features_ui_test_world.h"
#include "features/ui/make_rain_button_ui_event.h"
#include "features/ui/power_rain_button.h"
#include "features/ui/power_rain_button_controller.h"
#include "features/ui/power_rain_ui_controller.h"
#include "features/ui/rain_effects.h"
#include "features/ui/service_lookup.h"

namespace Plumvale2::PowerRain::UI {
namespace {

using B = FeaturesUI::FeatureScreensBuilder;
using plumtest::FeaturesUiTestWorld;
using plumtest::LastTrigger;
using plumtest::Part;
using plumtest::Pressable;

engine::GameObject* Named(const std::string& name) { return FeaturesUiTestWorld::Named(name); }

// One run of the game with the screens open and an ads service that answers when told.
struct RainRun {
  // A run with `videos` stored, the first branch grown, the screens open.
  void Start(int videos = 0) {
    // Stored before StartGame, so the run begins with this count; 2 stored videos make the coming
    // rain 8x.
    engine::PlayerPrefs::SetInt(PowerRainMultiplierController::videosWatchedKey, videos);
    world.StartGame();
    world.UseAds(ads);
    world.OpenScreens();
    plumtest::PanelPlayer player(world);
    // ASSERT_TRUE returns from Start alone; the test that called it goes on, with the failure
    // recorded.
    ASSERT_TRUE(player.GrowTree());
    world.harness.Step();
    // The callback captures this, so a RainRun must stay where it was built.
    rainStarts = world.mediator->RegisterEventCallback<MakeRainButtonUIEvent>(
        [this](const MakeRainButtonUIEvent* e) { madeRains.push_back(e->bonusMultiplier); });
  }
  void Charge() {
    // Charges by direct calls instead of waiting out game time. The bound ends the loop if Ready
    // never comes, and the step after it lets the views catch up.
    for (int i = 0; i < 5000 && world.Rain().GetPowerRainState() != PowerRainState::Ready; ++i)
      world.Rain().UpdatePowerRainCharge();
    world.harness.Step();
  }
  PowerRainUI& Panel() { return *world.screens.powerRainPanel.Get(); }
  // The bar opens the panel.
  void Open() {
    Panel().ScreenOpened();
    world.harness.Step();
  }
  std::vector<std::vector<std::string>> Activations() { return world.Events("money_rain_activate"); }

  FeaturesUiTestWorld world;
  std::shared_ptr<plumtest::DeferredAdsService> ads = std::make_shared<plumtest::DeferredAdsService>();
  std::vector<int> madeRains;
  UIService::IUIMediator::ListenerToken rainStarts;
};

class PowerRainUITest : public ::testing::Test, public RainRun {};

enum class Phase { Charging, Ready, Raining };
enum class Action { None, MakeRain, WatchVideo, SkipVideo };

// One row holds the setup, one action and what must be true afterwards. The multiplier is 2
// doubled for each video, stored or watched, so 2 videos give 8; barTrigger is checked against
// both the animator and the label. The rain events and activations cover the whole run, so the
// Raining row lists the rain its own setup started.
struct RainCase {
  const char* name;
  Phase phase;
  int videos;
  bool videoLoaded;
  Action action;
  // After the action.
  bool makeRainPressable;
  bool videoPressable;
  PowerRainState state;
  int multiplier;
  std::string barTrigger;
  std::string groupTrigger;
  std::vector<int> rainEvents;
  std::vector<std::vector<std::string>> activations;
};

TEST(PowerRainUITableTest, TheStateTheVideosAndThePressDecideWhatThePanelOffersAndDoes) {
  const std::vector<RainCase> cases = {
      {"charging: nothing is offered, a stale press starts nothing", Phase::Charging, 0, true, Action::MakeRain,
       false, false, PowerRainState::Cooldown, 2, "2x", "Available", {}, {}},
      {"ready: a plain rain", Phase::Ready, 0, true, Action::MakeRain, false, false, PowerRainState::Raining, 2, "2x",
       "Available", {2}, {{"stack=1"}}},
      {"ready with two videos: an 8x rain", Phase::Ready, 2, true, Action::MakeRain, false, false,
       PowerRainState::Raining, 8, "8x", "Available", {8}, {{"stack=3"}}},
      {"a video watched doubles the coming rain", Phase::Ready, 0, true, Action::WatchVideo, true, true,
       PowerRainState::Ready, 4, "4x", "Available", {}, {}},
      {"the third video reaches the maximum and the video goes off", Phase::Ready, 2, true, Action::WatchVideo, true,
       false, PowerRainState::Ready, 16, "16x", "Max", {}, {}},
      {"a video not watched changes nothing", Phase::Ready, 1, true, Action::SkipVideo, true, true,
       PowerRainState::Ready, 4, "4x", "Available", {}, {}},
      {"at three videos the video is off", Phase::Ready, 3, true, Action::WatchVideo, true, false,
       PowerRainState::Ready, 16, "16x", "Max", {}, {}},
      {"no video loaded: the video is off", Phase::Ready, 0, false, Action::WatchVideo, true, false,
       PowerRainState::Ready, 2, "2x", "Available", {}, {}},
      {"during a rain make-rain and the video are off", Phase::Raining, 1, true, Action::MakeRain, false, false,
       PowerRainState::Raining, 4, "4x", "Available", {4}, {{"stack=2"}}},
  };
  for (const RainCase& c : cases) {
    SCOPED_TRACE(c.name);
    RainRun run;
    run.ads->ready = c.videoLoaded;
    run.Start(c.videos);
    if (c.phase != Phase::Charging) run.Charge();
    if (c.phase == Phase::Raining) {
      run.Open();
      // Pressed through the button itself. The second that follows outlasts the 0.5 second lock,
      // so the action's own press gets as far as the controller.
      ASSERT_TRUE(run.world.ui.ClickButton(B::kMakeRainButton));
      run.world.harness.StepSeconds(1);
    }
    run.Open();
    switch (c.action) {
      case Action::MakeRain:
        // As a press that got through: the controller itself refuses outside Ready.
        run.Panel().MakeRainButtonClicked();
        break;
      case Action::WatchVideo:
        run.Panel().VideoAdButtonClicked();
        // In the rows where the press is refused no ad was asked for, so this answer must change
        // nothing.
        run.ads->Answer(true);
        break;
      case Action::SkipVideo:
        run.Panel().VideoAdButtonClicked();
        run.ads->Answer(false);
        break;
      case Action::None:
        break;
    }
    // Longer than the click lock, so a make-rain button found off is off because of the rain and
    // not the lock.
    run.world.harness.StepSeconds(1);
    // A started rain closes the panel through CloseBottomUIEvent; opening it again sends the bar
    // and group triggers afresh before they are read.
    run.Open();
    EXPECT_EQ(Pressable(B::kMakeRainButton), c.makeRainPressable);
    EXPECT_EQ(Pressable(B::kWatchAdButton), c.videoPressable);
    EXPECT_EQ(run.world.Rain().GetPowerRainState(), c.state);
    EXPECT_EQ(run.world.Rain().BonusMultiplier, c.multiplier);
    EXPECT_EQ(LastTrigger(B::kMultiplierBar), c.barTrigger);
    EXPECT_EQ(run.world.ui.ReadText(B::kMultiplierText), c.barTrigger);
    EXPECT_EQ(LastTrigger(B::kRewardedGroup), c.groupTrigger);
    EXPECT_EQ(run.madeRains, c.rainEvents);
    EXPECT_EQ(run.Activations(), c.activations);
  }
}

// Tells two refusals apart: the second press is stopped by makeRainLocked in the view, while the
// third comes 0.6 seconds on, past the 0.5 second lock, and is stopped by CanMakeRain because it
// is raining. Neither may add an event or an analytics entry.
TEST_F(PowerRainUITest, MakeRainPressedTwiceStartsOneRainAndSendsOneStack) {
  Start();
  Charge();
  Open();
  ASSERT_TRUE(Pressable(B::kMakeRainButton));
  Panel().MakeRainButtonClicked();
  Panel().MakeRainButtonClicked();  // inside the lock
  world.harness.StepSeconds(0.6);
  Open();
  Panel().MakeRainButtonClicked();  // after the lock, during the rain
  EXPECT_EQ(madeRains, std::vector<int>{2});
  EXPECT_EQ(Activations(), (std::vector<std::vector<std::string>>{{"stack=1"}}));
  EXPECT_FALSE(Pressable(B::kMakeRainButton));
}

TEST_F(PowerRainUITest, TheVideoIsOffFromThePressUntilTheAdAnswers) {
  Start();
  Charge();
  Open();
  ASSERT_TRUE(world.ui.ClickButton(B::kWatchAdButton));
  world.harness.Step();
  EXPECT_FALSE(Pressable(B::kWatchAdButton));
  EXPECT_FALSE(Pressable(B::kMakeRainButton)) << "no rain starts under a video";
  // Called on the view because the button is off; CanWatchVideo has to refuse while the first ad
  // is pending, so no second placement is recorded.
  Panel().VideoAdButtonClicked();
  EXPECT_EQ(ads->placements, std::vector<std::string>{"power_rain"}) << "one video at a time";
  ads->Answer(true);
  world.harness.Step();
  // One of three videos is used, so another may follow, and the multiplier goes from 2 to 4.
  EXPECT_TRUE(Pressable(B::kWatchAdButton));
  EXPECT_EQ(world.Rain().BonusMultiplier, 4);
}

TEST_F(PowerRainUITest, OpeningThePanelSaysWhetherAVideoIsReady) {
  ads->ready = false;
  Start();
  Charge();
  Open();
  // The flag changes between two openings, so availability must be read at each ScreenOpened and
  // not once per run.
  ads->ready = true;
  Open();
  EXPECT_EQ(world.Events("money_rain_popup"),
            (std::vector<std::vector<std::string>>{{"video_availability=0"}, {"video_availability=1"}}));
}

TEST_F(PowerRainUITest, TheButtonShowsOnceABranchIsActiveAndItsFirstShowingStartsCharging) {
  engine::PlayerPrefs::SetInt(PowerRainButtonController::POWER_RAIN_UNLOCK_KEY, 0);
  world.StartGame();
  world.OpenScreens();
  ASSERT_FALSE(world.economy->HasActiveBranch());
  EXPECT_FALSE(Named(B::kPowerRainButton)->ActiveSelf());
  // While no branch is active, SetPowerRainButtonState returns before the unlock, so the key must
  // still be 0.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PowerRainButtonController::POWER_RAIN_UNLOCK_KEY, 0), 0);
  plumtest::PanelPlayer player(world);
  ASSERT_TRUE(player.GrowTree());
  world.harness.Step();
  EXPECT_TRUE(Named(B::kPowerRainButton)->ActiveSelf());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PowerRainButtonController::POWER_RAIN_UNLOCK_KEY, 0), 1);
  EXPECT_FALSE(Pressable(B::kPowerRainButton));
  EXPECT_EQ(LastTrigger(B::kPowerRainButton), "Off");
  world.harness.StepSeconds(10);
  const float fill = Part<engine::Image>(B::kPowerRainCooldownBar)->FillAmount();
  // Above 0 means charging began without a press; under 0.02 means ten seconds are a small part of
  // the whole charge.
  EXPECT_GT(fill, 0);
  EXPECT_LT(fill, 0.02f);
  Charge();
  EXPECT_TRUE(Pressable(B::kPowerRainButton));
  EXPECT_EQ(Part<engine::Image>(B::kPowerRainCooldownBar)->FillAmount(), 1);
}

// The third argument is the fill for a whole of 0: 5 of 0 gives 0 without it and 1 with it. A
// negative whole gives 0, and 8 of 4 is cut from 2 to 1.
TEST(PowerRainFillTest, AZeroOrMissingWholeGivesAFiniteFill) {
  EXPECT_EQ(FeaturesUI::FillOf(5, 0), 0);
  EXPECT_EQ(FeaturesUI::FillOf(5, 0, 1), 1);
  EXPECT_EQ(FeaturesUI::FillOf(0, 0), 0);
  EXPECT_EQ(FeaturesUI::FillOf(3, -1), 0);
  EXPECT_EQ(FeaturesUI::FillOf(1, 4), 0.25f);
  EXPECT_EQ(FeaturesUI::FillOf(8, 4), 1);
}

// A rain running when the game was closed shows at the next launch, whichever view starts first.
TEST(PowerRainLaunchTest, ARainResumedAtLaunchShowsOnTheEffectsAndTheButton) {
  for (const bool panelFirst : {false, true}) {
    SCOPED_TRACE(panelFirst ? "the panel resumes the rain before the effects start" : "the builder's order");
    FeaturesUiTestWorld world;
    // One stored video makes it a 4x rain, which the label must read again after the relaunch.
    engine::PlayerPrefs::SetInt(PowerRainMultiplierController::videosWatchedKey, 1);
    world.StartGame();
    world.OpenScreens();
    plumtest::PanelPlayer player(world);
    ASSERT_TRUE(player.GrowTree());
    for (int i = 0; i < 5000 && world.Rain().GetPowerRainState() != PowerRainState::Ready; ++i)
      world.Rain().UpdatePowerRainCharge();
    world.screens.powerRainPanel->ScreenOpened();
    world.harness.Step();
    ASSERT_TRUE(world.ui.ClickButton(B::kMakeRainButton));
    world.harness.StepSeconds(5);
    world.QuitGame();

    // Five seconds were played and ten pass while the game is closed, so the rain has to last
    // beyond fifteen for the check below.
    world.harness.AdvanceWallClock(engine::TimeSpan::FromSeconds(10));
    world.StartGame();
    ASSERT_EQ(world.Rain().GetPowerRainState(), PowerRainState::Raining);
    if (panelFirst) {
      // Builds the panel ahead of the effects, so its Init checks the timers first. The button is
      // not built here, hence the condition on its trigger below.
      world.OpenScreens([](engine::Scene& scene) {
        FeaturesUI::FeatureScreens screens;
        screens.powerRainPanel = B::BuildPowerRainPanel(B::ScreenCanvas(scene, B::kPanelsCanvas, 12));
        screens.rainEffects = B::BuildRainEffects(B::ScreenCanvas(scene, B::kRainCanvas, 5));
        return screens;
      });
    } else {
      world.OpenScreens();
    }
    world.harness.Step();
    EXPECT_TRUE(Named(B::kRainGroup) && Named(B::kRainGroup)->ActiveSelf());
    EXPECT_EQ(LastTrigger(B::kRainEffects), "In");
    EXPECT_EQ(LastTrigger(B::kRainBadge), "Level_2");
    EXPECT_EQ(world.ui.ReadText(B::kRainMultiplierText), "4");
    EXPECT_EQ(world.ambience->CurrentBGM(), "bgm_rain_loop");
    if (!panelFirst) {
      EXPECT_EQ(LastTrigger(B::kPowerRainButton), "On");
    }
    // Twenty seconds more make about thirty-five in all, by which time the rain must be over and
    // the gameplay music back.
    world.harness.StepSeconds(20);
    EXPECT_EQ(LastTrigger(B::kRainEffects), "Out") << "the rain's rest ran out";
    EXPECT_EQ(world.ambience->CurrentBGM(), "bgm_gameplay_loop");
  }
}

}  // namespace
}  // namespace Plumvale2::PowerRain::UI
