/*
 * Tests the status bar as built from its template, with fake timers whose entries the tests write
 * by hand and a real power-rain controller. Most tests make the rain if they need one, then the
 * bar, then step frames so Start and the animators run, and finally read texts, fills and active
 * children. The fill formula is also tested alone with extreme numbers. The last test checks that
 * a destroyed bar leaves the rain's events.
 */
#include "hud/branch_status/branch_product_status_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/templates.h"
#include "engine/test_harness.h"
#include "engine/text.h"
#include "engine/time_span.h"
#include "engine/utc_clock.h"
#include "features/power_rain_controller.h"
#include "foundation/game_services.h"
#include "hud/branch_status/branch_product_status_ui_controller.h"
#include "hud/branch_status/branch_status_templates.h"
#include "hud/branch_status/fake_status_timers.h"
#include "storage/test_environment.h"

namespace Plumvale2::GameEconomy::UI {
namespace {

using Controllers::BranchProductStatusUIController;

// A status bar from its template over timers the test fills in, beside a power-rain controller
// that runs when the rain's clock exists.
class StatusBarFixture : public ::testing::Test {
 protected:
  // The services and the template must be registered before MakeBar, since the bar's constructor
  // may ask the service locator for the timer system.
  StatusBarFixture() {
    ServiceLocator::GameServices::RegisterService<Timer::ITimerSystem>(timers);
    BranchStatusTemplates::Register();
  }

  // The clock is created before the controller, which takes its state from it: with the clock it
  // is raining, without it charging. The multiplier only has to be set before the bar starts, when
  // it is read.
  void MakeRain(bool raining, int multiplier) {
    if (raining)
      timers->CreateRealWorldClock(PowerRain::PowerRainController::bonusClockId, engine::UtcClock::Now(),
                                   engine::UtcClock::Now() + engine::TimeSpan::FromSeconds(60));
    rain = std::make_unique<PowerRain::PowerRainController>();
    rain->BonusMultiplier = multiplier;
  }

  BranchProductStatusUI* MakeBar() {
    engine::GameObject* go = engine::Templates::Instantiate(BranchStatusTemplates::kBranchStatusBar);
    auto* bar = go->GetComponent<BranchProductStatusUI>();
    // Call MakeRain first: a bar made without it gets no rain here and falls back to the
    // economy's.
    if (rain) bar->SetPowerRainController(rain.get());
    return bar;
  }

  // Start (and with it the controller's Init) runs in the next frame, the animators in it too.
  void Start(BranchProductStatusUI*) {
    harness.Step();
    harness.Step();
  }

  // Looks among the direct children first, then one level deeper, and reads only the object's own
  // active flag. A name found at neither level also gives false.
  static bool Shown(BranchProductStatusUI* bar, const char* child) {
    for (engine::GameObject* c : bar->gameObject()->Children())
      if (c->Name() == child) return c->ActiveSelf();
    for (engine::GameObject* c : bar->gameObject()->Children())
      for (engine::GameObject* g : c->Children())
        if (g->Name() == child) return g->ActiveSelf();
    return false;
  }

  // Members are destroyed in reverse order, so the environment, declared first, outlasts the
  // harness, the timers and the rain.
  plumtest::TestEnvironment env;
  engine::TestHarness harness{{.frameTime = 0.1}};
  std::shared_ptr<plumtest::FakeStatusTimers> timers = std::make_shared<plumtest::FakeStatusTimers>();
  std::unique_ptr<PowerRain::PowerRainController> rain;
};

// One timer entry and the fill it should give, used for both bars. When `registered` is false,
// `delay` and `remaining` are not used and the bars should keep the 0.3 set by the test.
struct FillCase {
  const char* name;
  bool registered;
  float delay;
  float remaining;
  float expected;
};

class StatusBarFillTest : public StatusBarFixture, public ::testing::WithParamInterface<FillCase> {};

// Both bars read their entries every frame; an entry that is not there leaves its bar alone.
TEST_P(StatusBarFillTest, BarsFollowTheirTimerEntries) {
  const FillCase& c = GetParam();
  BranchProductStatusUI* bar = MakeBar();
  bar->Init(10, 5, 20, "Icons/Apple", "Icons/Apple_BW", "B_Clock", "B_fruit_clock");
  // Init has just set both fills to 0; 0.3 is a value no registered case expects, so an untouched
  // bar can be told apart.
  bar->barFill->SetFillAmount(0.3f);
  bar->fruitsProductionFill->SetFillAmount(0.3f);
  harness.Step();
  if (c.registered) {
    timers->AddTimerEntry("B_Clock", c.delay, {}, 1);
    // The time left is written straight into the entry, so each case gets its exact number
    // whatever the clock says.
    timers->entries["B_Clock"]->remainingTime = c.remaining;
    timers->AddTimerEntry("B_fruit_clock", c.delay, {}, 1);
    timers->entries["B_fruit_clock"]->remainingTime = c.remaining;
  } else {
    bar->barFill->SetFillAmount(0.3f);
    bar->fruitsProductionFill->SetFillAmount(0.3f);
  }
  harness.Step();
  EXPECT_FLOAT_EQ(bar->barFill->FillAmount(), c.expected);
  EXPECT_FLOAT_EQ(bar->fruitsProductionFill->FillAmount(), c.expected);
}

// Quarter is 1 - 7.5/10 = 0.25. Due has run past its end and is full, as is an entry with no
// period, whatever time it has left. MoreThanAPeriodLeft gives 1 - 25/10 = -1.5, clamped to 0.
INSTANTIATE_TEST_SUITE_P(
    Entries, StatusBarFillTest,
    ::testing::Values(FillCase{"NotRegistered", false, 10, 0, 0.3f}, FillCase{"Quarter", true, 10, 7.5f, 0.25f},
                      FillCase{"Due", true, 10, -0.5f, 1}, FillCase{"NoPeriod", true, 0, 0, 1},
                      FillCase{"NoPeriodRemainingLeft", true, 0, 3, 1},
                      FillCase{"MoreThanAPeriodLeft", true, 10, 25, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Pairs awkward times with awkward periods. Infinity over infinity is NaN and counts as full; 1e30
// over 1e-30 overflows a float to infinity and ends at 0. A NaN result would fail the check, as
// every comparison with NaN is false.
TEST(StatusBarFill, EveryFillStaysWithinZeroAndOne) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (float remaining : {nan, inf, -inf, 0.0f, 1e30f})
    for (float delay : {nan, inf, 0.0f, -1.0f, 1e-30f, 5.0f}) {
      const float fill = BranchProductStatusUI::FillOf(remaining, delay);
      EXPECT_TRUE(fill >= 0 && fill <= 1) << remaining << " of " << delay << " gives " << fill;
    }
}

// The stock of 1500 passed to Init must show as "1.50 K" with no later update. No timer entries
// exist here, so the money bar stays at the 0 that Init gave it.
TEST_F(StatusBarFixture, TextsIconsAndTheUpgradeGlow) {
  BranchProductStatusUI* bar = MakeBar();
  bar->Init(2, 1500, 20, "Icons/Apple", "Icons/Apple_BW", "B_Clock", "B_fruit_clock");
  Start(bar);
  EXPECT_EQ(bar->productionProfit->GetText(), "1.50 K");
  EXPECT_EQ(bar->barFill->FillAmount(), 0);
  EXPECT_EQ(bar->fruitIcon->GetSprite().name, "Icons/Apple");
  EXPECT_EQ(bar->fruitIconBW->GetSprite().name, "Icons/Apple_BW");
  EXPECT_EQ(bar->animator->GetInteger(BranchProductStatusUI::FruitId), 1);

  bar->UpdateVisualStatus(3, 10);
  EXPECT_EQ(bar->productionCapacity->GetText(), "3/10");
  EXPECT_TRUE(bar->fruitIcon->Enabled());
  EXPECT_FALSE(bar->fruitIconBW->Enabled());
  // With nothing held the two icons swap: exactly one of them is enabled after each update.
  bar->UpdateVisualStatus(0, 10);
  EXPECT_FALSE(bar->fruitIcon->Enabled()) << "grey while the branch holds no fruit";
  EXPECT_TRUE(bar->fruitIconBW->Enabled());

  bar->ActivateNextUpgrade(true);
  // The trigger only changes the animator's state in the next frame, and the glow object follows
  // that state.
  harness.Step();
  EXPECT_TRUE(Shown(bar, "Glow"));
  bar->ActivateNextUpgrade(false);
  harness.Step();
  EXPECT_FALSE(Shown(bar, "Glow"));
}

// The rain is running before the bar exists, so no start event reaches it; the badge must come
// from the state check in the controller's Init. A multiplier of 8 is level 3, since 2 to the
// power of 3 is 8.
TEST_F(StatusBarFixture, ABarMadeDuringARainShowsTheBadgeAtOnce) {
  MakeRain(/*raining=*/true, 8);
  BranchProductStatusUI* bar = MakeBar();
  Start(bar);
  EXPECT_TRUE(Shown(bar, "Level_3"));
  EXPECT_FALSE(Shown(bar, "Level_2"));
  EXPECT_EQ(bar->multiplierText->GetText(), "8");
  EXPECT_TRUE(Shown(bar, "RainRim"));
}

// The multiplier is 8 here as well, which shows that the state and not the number decides whether
// a badge appears.
TEST_F(StatusBarFixture, ABarMadeWhileChargingShowsNoBadge) {
  MakeRain(/*raining=*/false, 8);
  BranchProductStatusUI* bar = MakeBar();
  Start(bar);
  for (const char* level : {"Level_1", "Level_2", "Level_3", "Level_4", "MultiplierText", "RainRim"})
    EXPECT_FALSE(Shown(bar, level)) << level;
}

struct LevelCase {
  int multiplier;
  const char* level;
};

// Drives a second controller by hand, without Init, since showing a level needs only the view.
// Each multiplier must fire the trigger for its base-2 logarithm and show the multiplier itself as
// text.
TEST_F(StatusBarFixture, TheBadgeNamesTheRainsLevel) {
  BranchProductStatusUI* bar = MakeBar();
  Start(bar);
  BranchProductStatusUIController controller{engine::Handle<BranchProductStatusUI>(bar)};
  for (const LevelCase& c : {LevelCase{2, "Level_1"}, LevelCase{4, "Level_2"}, LevelCase{8, "Level_3"}, LevelCase{16, "Level_4"}}) {
    // Clears the recorded calls, so the last one read below belongs to this multiplier and not to
    // the one before.
    bar->multiplierAnimator->ClearCalls();
    controller.ActivatePowerRainMode(c.multiplier);
    ASSERT_FALSE(bar->multiplierAnimator->Calls().empty());
    EXPECT_EQ(bar->multiplierAnimator->Calls().back().parameter, c.level);
    EXPECT_EQ(bar->multiplierText->GetText(), std::to_string(c.multiplier));
    harness.Step();
    EXPECT_TRUE(Shown(bar, c.level));
  }
  controller.DeactivatePowerRainMode();
  harness.Step();
  EXPECT_EQ(bar->multiplierAnimator->CurrentStateName(), "Hidden");
  EXPECT_FALSE(Shown(bar, "Level_4")) << "charging again hides the badge";
  EXPECT_FALSE(Shown(bar, "RainRim"));
}

// The rain outlives the bars: once a bar is gone its controller has let go of the rain's events.
TEST_F(StatusBarFixture, AFreedBarLetsGoOfTheRain) {
  MakeRain(/*raining=*/true, 4);
  // The count is taken before the bar exists because the cooldown event may already have
  // listeners; only the bar's own one is expected on top.
  const std::size_t before = rain->CooldownTimerStarted.Count();
  BranchProductStatusUI* bar = MakeBar();
  Start(bar);
  EXPECT_EQ(rain->CooldownTimerStarted.Count(), before + 1);
  EXPECT_EQ(rain->BonusTimerStarted.Count(), 1u);
  // Destruction is completed in the next frame, so the counts are read only after a step.
  engine::Object::Destroy(bar->gameObject());
  harness.Step();
  EXPECT_EQ(rain->CooldownTimerStarted.Count(), before);
  EXPECT_EQ(rain->BonusTimerStarted.Count(), 0u);
}

}  // namespace
}  // namespace Plumvale2::GameEconomy::UI
