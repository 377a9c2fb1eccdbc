/*
 * Tests the trigger alone, with a recording effect in place of a real animation, so each
 * notification can be checked right after the call without stepping frames. The fixture holds one
 * value, "Coins", starting at 10, and counts its display updates. The cases cover handing over to
 * an effect, jumping without one, rejected value ids, duplicate registration and the start-up
 * currencies.
 */
#include "hud/feedback_trigger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log_capture.h"
#include "hud/feedback_value.h"
#include "hud/feedback_value_ids.h"
#include "hud/i_feedback_effect.h"

namespace FeedbackValueEffect {
namespace {

// Records what it was asked to animate; runs nothing.
class RecordingEffect final : public IFeedbackEffect {
 public:
  void PerformFeedback(std::shared_ptr<FeedbackValue> value, std::function<void()> finish) override {
    values.push_back(value);
    // Copied at the time of the call, since the value is shared and its real value may change
    // before the test looks.
    realValuesSeen.push_back(value->RealValue());
    finishCallbacks.push_back(std::move(finish));
  }
  std::vector<std::shared_ptr<FeedbackValue>> values;
  std::vector<double> realValuesSeen;
  std::vector<std::function<void()>> finishCallbacks;
};

class FeedbackTriggerTest : public ::testing::Test {
 protected:
  FeedbackTriggerTest() {
    trigger.RegisterFeedbackValue("Coins", 10);
    coins = trigger.GetFeedbackValue("Coins");
    // Counts changes of the displayed value only; SetRealValue does not invoke OnUpdate.
    coins->OnUpdate.Add([this] { ++updates; });
  }
  FeedbackTrigger trigger;
  std::shared_ptr<FeedbackValue> coins;
  int updates = 0;
  int finished = 0;
  engine::LogCapture log;
};

TEST_F(FeedbackTriggerTest, ARegisteredEffectAnimatesTheValueWithItsRealValueAlreadySet) {
  RecordingEffect effect;
  ASSERT_TRUE(trigger.RegisterFeedbackEffect("Fly", &effect));
  trigger.NotifyFeedback("Fly", "Coins", 35, [this] { ++finished; });

  ASSERT_EQ(effect.values.size(), 1u);
  EXPECT_EQ(effect.values[0], coins);
  EXPECT_EQ(effect.realValuesSeen[0], 35);
  EXPECT_EQ(coins->DisplayedValue(), 10);  // the effect's to move
  effect.finishCallbacks[0]();
  EXPECT_EQ(finished, 1);  // the caller's own callback was handed on
}

TEST_F(FeedbackTriggerTest, WithoutAnEffectUnderTheIdTheDisplayJumpsAndNeverFinishes) {
  RecordingEffect effect;
  trigger.RegisterFeedbackEffect("Fly", &effect);
  // The ids take two routes to the same result: "Unknown" fails the lookup, while the empty and
  // the all-space id skip it.
  for (const std::string effectId : {"Unknown", "", "   "}) {
    SCOPED_TRACE("effect id '" + effectId + "'");
    updates = 0;
    // Grows by 5 on each pass (15, 20, 25), so the display really changes every time and announces
    // it exactly once.
    const double gain = coins->RealValue() + 5;
    trigger.NotifyFeedback(effectId, "Coins", gain, [this] { ++finished; });
    EXPECT_EQ(coins->DisplayedValue(), gain);
    EXPECT_EQ(coins->RealValue(), gain);
    EXPECT_EQ(updates, 1);
  }
  // The same value again: nothing changes, so nothing is announced.
  updates = 0;
  // Real and displayed value are both 25 by now, so SetDisplayedValue returns before invoking
  // OnUpdate.
  trigger.NotifyFeedback("Unknown", "Coins", coins->RealValue(), {});
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(effect.values.empty());
}

TEST_F(FeedbackTriggerTest, ABlankOrUnregisteredValueIdIsIgnoredAndOnlyTheUnregisteredOneLogged) {
  RecordingEffect effect;
  trigger.RegisterFeedbackEffect("Fly", &effect);
  struct Case {
    std::string valueId;
    bool logged;
  };
  // "Gems" passes the blank check and fails in GetFeedbackValue, which logs; the blank ids return
  // before any lookup.
  for (const Case& c : {Case{"Gems", true}, Case{"", false}, Case{" \t", false}}) {
    SCOPED_TRACE("value id '" + c.valueId + "'");
    log.Clear();
    trigger.NotifyFeedback("Fly", c.valueId, 99, [this] { ++finished; });
    EXPECT_EQ(log.Contains(engine::LogType::Error, "[FeedbackTrigger] Trying to access uninitialized value: " + c.valueId),
              c.logged);
    // The count also rules out a second message beside the expected one.
    EXPECT_EQ(log.Count(engine::LogType::Error), c.logged ? 1u : 0u);
  }
  EXPECT_TRUE(effect.values.empty());
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(coins->RealValue(), 10);
  // This lookup logs an error of its own, so it has to stay after the counts in the loop.
  EXPECT_EQ(trigger.GetFeedbackValue("Gems"), nullptr);  // not created by the notification
}

TEST_F(FeedbackTriggerTest, RegisteringAnIdTwiceLogsAndKeepsTheFirst) {
  RecordingEffect first;
  RecordingEffect second;
  EXPECT_TRUE(trigger.RegisterFeedbackEffect("Fly", &first));
  EXPECT_FALSE(trigger.RegisterFeedbackEffect("Fly", &second));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "already registered under the id: Fly"));
  // The boolean results do not show which effect was kept; a notification does, by reaching only
  // the first.
  trigger.NotifyFeedback("Fly", "Coins", 20, {});
  EXPECT_EQ(first.values.size(), 1u);
  EXPECT_TRUE(second.values.empty());

  log.Clear();
  EXPECT_FALSE(trigger.RegisterFeedbackValue("Coins", 500));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "already registered under the id: Coins"));
  EXPECT_EQ(trigger.GetFeedbackValue("Coins"), coins);
  // 20 comes from the notification above; the refused registration did not bring in its 500.
  EXPECT_EQ(coins->RealValue(), 20);

  // Once unregistered, the id is free again.
  trigger.UnregisterFeedbackEffect("Fly");
  EXPECT_TRUE(trigger.RegisterFeedbackEffect("Fly", &second));
  trigger.UnregisterFeedbackValue("Coins");
  trigger.UnregisterFeedbackValue("Coins");  // unknown now: nothing happens
  EXPECT_TRUE(trigger.RegisterFeedbackValue("Coins", 1));
  // `coins` still owns the old value, so its address cannot have been reused and differing
  // pointers prove a new object.
  EXPECT_NE(trigger.GetFeedbackValue("Coins"), coins);
}

TEST_F(FeedbackTriggerTest, TheCurrencyValuesStartAtZero) {
  // A separate trigger, because the fixture's own holds only "Coins".
  FeedbackTrigger fresh;
  fresh.RegisterCurrencyValues();
  for (const char* id : {kSoftCurrency, kHardCurrency, kFamePoints}) {
    SCOPED_TRACE(id);
    auto value = fresh.GetFeedbackValue(id);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->RealValue(), 0);
    EXPECT_EQ(value->DisplayedValue(), 0);
    EXPECT_EQ(value->Roller, nullptr);
  }
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

}  // namespace
}  // namespace FeedbackValueEffect
