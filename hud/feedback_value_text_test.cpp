/*
 * Tests the text and slider views against a real trigger and value, with a particle effect doing
 * the rolling where an animation is needed. Views are built inactive, given their settings and
 * then activated, since enabling is when they look up their value. Jumps reach the display inside
 * the NotifyFeedback call, while rolls need the harness to step frames.
 */
#include "hud/feedback_value_text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/application.h"
#include "engine/image.h"
#include "engine/text.h"
#include "foundation/currency_abbreviator.h"
#include "hud/currency_to_hud_feedback_effect.h"
#include "hud/feedback_fixture.h"
#include "hud/feedback_value_slider.h"

namespace FeedbackValueEffect {
namespace {

class FeedbackValueTextTest : public plumtest::FeedbackFixture {
 protected:
  // The tests compare formatted text such as "1.50 K", so the language is fixed here and the
  // destructor undoes it for the tests that follow.
  FeedbackValueTextTest() {
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    Plumvale2::Utils::CurrencyAbbreviator::ResetCultureForTests();
  }
  ~FeedbackValueTextTest() override {
    engine::Application::SetSystemLanguage(std::nullopt);
    Plumvale2::Utils::CurrencyAbbreviator::ResetCultureForTests();
  }

  // A text bound to `valueId`, with "unbound" in it until something is shown.
  engine::Text* MakeText(const std::string& valueId) {
    auto* object = Inactive("CoinsText");
    auto* text = object->AddComponent<engine::Text>();
    // A marker that survives only if the view never draws.
    text->SetText("unbound");
    auto* view = object->AddComponent<FeedbackValueText>();
    view->valueText = text;
    view->feedbackValueId = valueId;
    // Runs OnEnable, so the text and the id must be set before this line.
    object->SetActive(true);
    return text;
  }

  // Sets up an effect under "Fly" and starts it at once. The object is activated before the
  // notification, because an effect registers itself when enabled.
  void RollWithParticles(double realValue) {
    auto* object = Inactive("Effect");
    auto* effect = object->AddComponent<CurrencyToHudFeedbackEffect>();
    effect->effectId = "Fly";
    effect->particleSpawn = engine::GameObject::Create("Spawn");
    effect->target = engine::GameObject::Create("Target");
    effect->target->GetTransform().SetPosition({0, 500, 0});
    object->SetActive(true);
    trigger->NotifyFeedback("Fly", "Coins", realValue, {});
  }
};

TEST_F(FeedbackValueTextTest, ShowsTheDisplayedNumberAbbreviatedAsItRolls) {
  // Both numbers are set before the view exists, so "1.50 K" can only come from the view's own
  // first draw.
  coins->SetDisplayedValue(1500);
  coins->SetRealValue(1500);
  engine::Text* text = MakeText("Coins");
  harness.Step();
  EXPECT_EQ(text->GetText(), "1.50 K");

  // No step follows: OnUpdate runs within the call and the text is redrawn before it returns.
  trigger->NotifyFeedback("NoSuchEffect", "Coins", 12340, {});  // jumps
  EXPECT_EQ(text->GetText(), "12.34 K");

  RollWithParticles(20000);
  // 120 frames at 60 per second, a point where the roll has left 12340 but not yet reached 20000.
  harness.StepSeconds(2);
  const std::string midway = text->GetText();
  EXPECT_NE(midway, "12.34 K");
  EXPECT_NE(midway, "20.00 K");
  ASSERT_TRUE(StepUntilSettled());
  EXPECT_EQ(text->GetText(), "20.00 K");
}

TEST_F(FeedbackValueTextTest, WhileDisabledItListensToNothingAndCatchesUpWhenEnabled) {
  engine::Text* text = MakeText("Coins");
  harness.Step();
  auto* view = text->GetComponent<FeedbackValueText>();
  view->SetEnabled(false);
  EXPECT_TRUE(coins->OnUpdate.Empty());
  trigger->NotifyFeedback("", "Coins", 250, {});
  // The value is already 250, but the text keeps what it drew when first enabled.
  EXPECT_EQ(text->GetText(), "0.00 ");
  view->SetEnabled(true);
  EXPECT_EQ(text->GetText(), "250.00 ");
}

TEST_F(FeedbackValueTextTest, AnUnregisteredIdIsLoggedAndLeavesTheDisplaysUnbound) {
  engine::Text* text = MakeText("Gems");
  auto* barObject = Inactive("GemsBar");
  auto* fill = barObject->AddComponent<engine::Image>();
  // A recognizable fill that any draw by the slider would replace.
  fill->SetFillAmount(0.3f);
  auto* bar = barObject->AddComponent<FeedbackValueSlider>();
  bar->imageFill = fill;
  bar->valueId = "Gems";
  barObject->SetActive(true);
  harness.Step();
  EXPECT_EQ(text->GetText(), "unbound");
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0.3f);
  // One error per view, logged by the trigger's lookup; the views themselves return without adding
  // another.
  EXPECT_EQ(log.Count(engine::LogType::Error), 2u);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "[FeedbackTrigger] Trying to access uninitialized value: Gems"));
}

TEST_F(FeedbackValueTextTest, ASliderShowsTheValueAsItsFill) {
  trigger->RegisterFeedbackValue("Charge", 0.25);
  auto* object = Inactive("ChargeBar");
  auto* fill = object->AddComponent<engine::Image>();
  auto* bar = object->AddComponent<FeedbackValueSlider>();
  bar->imageFill = fill;
  bar->valueId = "Charge";
  object->SetActive(true);
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0.25f);  // at once, when enabled
  trigger->NotifyFeedback("", "Charge", 0.75, {});
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0.75f);
  object->SetActive(false);
  // The value moves to 0.5 while the bar stays at 0.75, because disabling removed the
  // subscription.
  trigger->NotifyFeedback("", "Charge", 0.5, {});
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0.75f);
}

TEST_F(FeedbackValueTextTest, ADestroyedViewDoesNotDisturbARunningEffect) {
  engine::Text* text = MakeText("Coins");
  harness.Step();
  int finished = 0;
  RollWithParticles(100);
  // The real value stays at 100, so this second request does not change where the roll ends.
  trigger->NotifyFeedback("Fly", "Coins", 100, [&finished] { ++finished; });  // joins the roll
  harness.StepSeconds(1.5);
  // The view goes away in the middle of the roll; the step after it lets the removal take effect
  // before the event is checked.
  engine::Object::Destroy(text->gameObject());
  harness.Step();
  EXPECT_TRUE(coins->OnUpdate.Empty());
  // The roll must still finish and clear its roller, which shows that it does not depend on a
  // listener.
  ASSERT_TRUE(StepUntilSettled());
  EXPECT_EQ(coins->DisplayedValue(), 100);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

}  // namespace
}  // namespace FeedbackValueEffect
