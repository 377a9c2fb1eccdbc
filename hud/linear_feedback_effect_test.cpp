/*
 * Drives the linear effect through the trigger and checks what the player would see: the displayed
 * number, the time it takes and how often the finish callback runs. MakeEffect puts the component
 * on an inactive object and activates it once its fields are set. Each test then notifies "Roll"
 * about "Coins", steps frames and reads the value back.
 */
#include "hud/linear_feedback_effect.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/time.h"
#include "hud/feedback_fixture.h"

namespace FeedbackValueEffect {
namespace {

class LinearFeedbackEffectTest : public plumtest::FeedbackFixture {
 protected:
  LinearFeedbackEffect* MakeEffect(float initialDelay = 0) {
    // Inactive until the fields are set: enabling makes the effect reachable under its effectId,
    // so the id has to be there first.
    auto* root = Inactive("Linear");
    auto* effect = root->AddComponent<LinearFeedbackEffect>();
    effect->effectId = "Roll";
    effect->initialDelay = initialDelay;
    root->SetActive(true);
    return effect;
  }
  // Seconds of unscaled time from now until the value settles.
  double SecondsToSettle() {
    const double start = engine::Time::UnscaledTime();
    EXPECT_TRUE(StepUntilSettled());
    return engine::Time::UnscaledTime() - start;
  }
};

TEST_F(LinearFeedbackEffectTest, RollsAtItsSpeedForAtMostItsLongestTime) {
  MakeEffect();
  struct Case {
    double gain;
    double seconds;
  };
  // 100 per second, at most 0.8 s, give or take the frame it lands in.
  for (const Case& c : {Case{50, 0.5}, Case{80, 0.8}, Case{1000, 0.8}}) {
    SCOPED_TRACE(c.gain);
    int finished = 0;
    // Gains add up, so each case starts from the number the previous one settled on.
    const double realValue = coins->RealValue() + c.gain;
    trigger->NotifyFeedback("Roll", "Coins", realValue, [&finished] { ++finished; });
    // A gain of 1000 would need 10 s at 100 per second and is cut to 0.8 s; 80 meets the cap
    // exactly.
    EXPECT_NEAR(SecondsToSettle(), c.seconds, 1.5 * harness.FrameTime());
    EXPECT_EQ(coins->DisplayedValue(), realValue);
    EXPECT_EQ(finished, 1);
  }
}

TEST_F(LinearFeedbackEffectTest, WaitsItsInitialDelayAndRunsOnUnscaledTime) {
  MakeEffect(0.5f);
  engine::Time::SetTimeScale(0);
  int finished = 0;
  trigger->NotifyFeedback("Roll", "Coins", 50, [&finished] { ++finished; });
  harness.StepSeconds(0.45);
  EXPECT_EQ(coins->DisplayedValue(), 0);
  // 0.75 s in all, so about 0.25 s of rolling after the delay: near 25 of 50.
  harness.StepSeconds(0.3);
  EXPECT_GT(coins->DisplayedValue(), 0);
  EXPECT_LT(coins->DisplayedValue(), 50);
  ASSERT_TRUE(StepUntilSettled());
  EXPECT_EQ(coins->DisplayedValue(), 50);
  EXPECT_EQ(finished, 1);
}

TEST_F(LinearFeedbackEffectTest, ANotificationWhileRollingMovesTheTargetOnly) {
  MakeEffect();
  int first = 0;
  int second = 0;
  trigger->NotifyFeedback("Roll", "Coins", 50, [&first] { ++first; });
  harness.StepSeconds(0.25);
  // The value already has a roller, so this call's callback is dropped and only the first one
  // runs.
  trigger->NotifyFeedback("Roll", "Coins", 120, [&second] { ++second; });
  ASSERT_TRUE(StepUntilSettled());
  EXPECT_EQ(coins->DisplayedValue(), 120);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

}  // namespace
}  // namespace FeedbackValueEffect
