/*
 * Checks the flying icons from notification to settled counter, with the effect reached through
 * the fixture's trigger as the game would reach it. MakeEffect builds a scene with fixed timing,
 * Notify starts a feedback on the value "Coins", and stepping the harness lets particles and
 * roller run. The tests then compare the shown number, the live particles and the count of finish
 * calls. Several depend on the 2.4 s arrival time, so changes to the default durations can move
 * their checkpoints.
 */
#include "hud/currency_to_hud_feedback_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/image.h"
#include "engine/text.h"
#include "hud/composite_step_linear_float_roller.h"
#include "hud/feedback_fixture.h"
#include "hud/linear_feedback_effect.h"

namespace FeedbackValueEffect {
namespace {

using engine::LogType;
using engine::Vector3;

// Particles start at (0, 0) and fly 1000 units up at 500 per second, without delay or spread:
// 0.4 s to the hover point, 2 s of flight, so each arrives 2.4 s after its notification.
class CurrencyToHudFeedbackEffectTest : public plumtest::FeedbackFixture {
 protected:
  // The root stays inactive while the settings are made, because the effect takes up its id on
  // waking. A second call points spawn and hudCounter at new objects; the earlier effect keeps its
  // own.
  CurrencyToHudFeedbackEffect* MakeEffect(const std::function<void(CurrencyToHudFeedbackEffect&)>& configure = {}) {
    spawn = engine::GameObject::Create("Spawn");
    hudCounter = engine::GameObject::Create("HudCounter");
    hudCounter->GetTransform().SetPosition({0, 1000, 0});
    auto* root = Inactive("Effect");
    auto* effect = root->AddComponent<CurrencyToHudFeedbackEffect>();
    effect->effectId = "Fly";
    effect->particleSprite = engine::Sprite{"coin"};
    effect->particleSpawn = spawn;
    effect->target = hudCounter;
    effect->delayMin = effect->delayMax = 0;
    effect->particleSpeedMin = effect->particleSpeedMax = 500;
    effect->positionSpread = 0;
    if (configure) configure(*effect);
    root->SetActive(true);
    return effect;
  }

  // A destroyed particle can still be listed as a child until its removal, so those pending are
  // left out.
  static std::vector<engine::GameObject*> Particles(CurrencyToHudFeedbackEffect* effect) {
    std::vector<engine::GameObject*> found;
    for (auto* child : effect->gameObject()->Children())
      if (child->Name() == "Particle" && !child->IsDestroyPending()) found.push_back(child);
    return found;
  }

  // Counts calls instead of setting a flag, so a callback fired twice fails a test too. The
  // counter must outlive the animation.
  void Notify(double realValue, int* finished) {
    trigger->NotifyFeedback("Fly", "Coins", realValue, [finished] { ++*finished; });
  }

  engine::GameObject* spawn = nullptr;
  engine::GameObject* hudCounter = nullptr;
};

TEST_F(CurrencyToHudFeedbackEffectTest, ParticleCountsRoundHalvesToEvenWithinTheLimits) {
  auto* effect = MakeEffect();
  struct Case {
    double gap;
    int particles;
  };
  // At 25 per particle, 62.5 gives 2.5 and 112.5 gives 4.5. Rounding halves up would return 3 and
  // 5, so these two rows tell the rules apart; 87.5 gives 4 either way.
  const std::vector<Case> cases = {
      {10, 1},      {60, 2},      {62.5, 2},  // 2.5 to even
      {87.5, 4},                              // 3.5 to even
      {75, 3},      {112.5, 4},               // 4.5 to even
      {1000, 15},   {10000, 15},  {0, 1},     {-50, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    EXPECT_EQ(effect->CalculateParticlesToSpawn(c.gap), c.particles);
  }
  // No value per particle: the quotient is endless or undefined, and still a count in range.
  effect->expectedValueOfParticle = 0;
  // The three quotients are plus infinity, undefined and minus infinity, which end at the maximum,
  // the minimum and the minimum.
  EXPECT_EQ(effect->CalculateParticlesToSpawn(50), 15);
  EXPECT_EQ(effect->CalculateParticlesToSpawn(0), 1);
  EXPECT_EQ(effect->CalculateParticlesToSpawn(-50), 1);
}

TEST_F(CurrencyToHudFeedbackEffectTest, EachArrivingParticlePushesTheNumberUpByItsShare) {
  // Random flight speeds part the three arrivals.
  auto* effect = MakeEffect([](CurrencyToHudFeedbackEffect& e) {
    // Flights of 1000 units now last between about 1.4 s and 3.3 s. Two arrivals in one frame
    // would merge their steps and leave a value out of the list below.
    e.particleSpeedMin = 300;
    e.particleSpeedMax = 700;
  });
  int finished = 0;
  Notify(75, &finished);
  ASSERT_EQ(Particles(effect).size(), 3u);
  // This shared pointer keeps the roller readable after the value has let go of it, which is what
  // ends the loop.
  auto roller = std::dynamic_pointer_cast<CompositeStepLinearFloatRoller>(coins->Roller);
  ASSERT_NE(roller, nullptr);

  std::vector<double> stepped;
  double shown = 0;
  while (coins->Roller) {
    harness.Step();
    ASSERT_LT(engine::Time::UnscaledTime(), 10) << "never settled";
    const double now = roller->StepRoller().CurrentDisplayedValue();
    // Records a stepped value only when it changes, so the list holds each stop once however many
    // frames it lasts.
    if (stepped.empty() || stepped.back() != now) stepped.push_back(now);
    // The shown number follows the stepped one at 125 per second at most, never past it.
    EXPECT_LE(coins->DisplayedValue() - shown, 125 * harness.FrameTime() * (1 + 1e-6));
    EXPECT_LE(coins->DisplayedValue(), now + 1e-9);
    shown = coins->DisplayedValue();
  }
  EXPECT_EQ(stepped, (std::vector<double>{0, 25, 50, 75}));
  EXPECT_EQ(coins->DisplayedValue(), 75);
  EXPECT_EQ(finished, 1);
  harness.StepSeconds(0.2);
  EXPECT_TRUE(Particles(effect).empty());
  EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(CurrencyToHudFeedbackEffectTest, AParticleSpringsFromTheSpawnPointAndLandsOnTheCounter) {
  auto* effect = MakeEffect([](CurrencyToHudFeedbackEffect& e) { e.particleScale = 2; });
  int finished = 0;
  // A gap of 10 rounds to 0 particles and is raised to the minimum of 1.
  Notify(10, &finished);
  const auto particles = Particles(effect);
  ASSERT_EQ(particles.size(), 1u);
  engine::GameObject* particle = particles[0];
  EXPECT_EQ(particle->Parent(), effect->gameObject());
  ASSERT_NE(particle->GetComponent<engine::Image>(), nullptr);
  EXPECT_EQ(particle->GetComponent<engine::Image>()->GetSprite().name, "coin");
  EXPECT_EQ(particle->GetTransform().Position(), Vector3(0, 0, 0));
  EXPECT_EQ(particle->GetTransform().LocalScale(), Vector3::Zero());

  // Full size is reached at 0.2 s and the hover point at 0.4 s, so 0.45 s is just into the flight,
  // with the scale at rest.
  harness.StepSeconds(0.45);  // grown, hovering
  EXPECT_FLOAT_EQ(particle->GetTransform().LocalScale().x, 2);
  // Now at 2.45 s: arrival was at 2.4 s and the 0.1 s of shrinking is about half done.
  harness.StepSeconds(2.0);  // arrived, shrinking
  EXPECT_NEAR(particle->GetTransform().Position().y, 1000, 1e-3);
  EXPECT_LT(particle->GetTransform().LocalScale().x, 2);
  harness.StepSeconds(0.2);
  EXPECT_TRUE(Particles(effect).empty());
}

TEST_F(CurrencyToHudFeedbackEffectTest, PlaysOnWhileTheTimeScaleIsZero) {
  auto* effect = MakeEffect();
  // Set before the notification, so the delay, flight and rolling must all do without scaled time.
  engine::Time::SetTimeScale(0);
  int finished = 0;
  Notify(50, &finished);
  EXPECT_EQ(Particles(effect).size(), 2u);
  ASSERT_TRUE(StepUntilSettled());
  EXPECT_EQ(coins->DisplayedValue(), 50);
  EXPECT_EQ(finished, 1);
  harness.StepSeconds(0.2);
  EXPECT_TRUE(Particles(effect).empty());
}

TEST_F(CurrencyToHudFeedbackEffectTest, ANotificationWhileRollingJoinsItAndOnlyTheFirstFinishes) {
  auto* effect = MakeEffect();
  int first = 0;
  int second = 0;
  Notify(50, &first);  // 2 particles
  // Well before the first arrival at 2.4 s, so no step has moved the number yet.
  harness.StepSeconds(0.5);
  Notify(100, &second);  // gap 100 from a number still at 0: 4 more
  EXPECT_EQ(Particles(effect).size(), 6u);
  ASSERT_TRUE(StepUntilSettled());
  EXPECT_EQ(coins->DisplayedValue(), 100);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  // Gives a late second callback time to show up, and the later particles time to land and vanish.
  harness.StepSeconds(1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(log.Count(LogType::Error), 0u);  // no step beyond those announced
}

TEST_F(CurrencyToHudFeedbackEffectTest, DestroyingTheEffectEndsItsAnimationsWithoutFinishing) {
  auto* effect = MakeEffect();
  int finished = 0;
  Notify(75, &finished);
  // The particles are in mid-flight and have not performed a step, hence the 0 expected below.
  harness.StepSeconds(1);
  engine::Object::Destroy(effect->gameObject());
  harness.Step();
  EXPECT_EQ(coins->Roller, nullptr);
  // Longer than the 1.4 s the flights had left, so a surviving sequence would have stepped or
  // finished by now.
  harness.StepSeconds(3);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(coins->DisplayedValue(), 0);  // left where it was

  // Its id is free: the next notification jumps.
  Notify(80, &finished);
  EXPECT_EQ(coins->DisplayedValue(), 80);
  // A jump without an effect does not call the finish callback.
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(CurrencyToHudFeedbackEffectTest, ADeactivatedEffectLeavesNoRollerBehind) {
  auto* effect = MakeEffect();
  int first = 0;
  Notify(75, &first);
  harness.StepSeconds(1);
  effect->gameObject()->SetActive(false);
  // Checked without a step in between: the roller must be gone as soon as the object is
  // deactivated.
  EXPECT_EQ(coins->Roller, nullptr);
  EXPECT_TRUE(Particles(effect).empty());

  effect->gameObject()->SetActive(true);
  int second = 0;
  // Works only if waking again puts the effect back under its id. A new roller is installed, so
  // this callback is the one that finishes.
  Notify(100, &second);
  ASSERT_TRUE(StepUntilSettled());
  EXPECT_EQ(coins->DisplayedValue(), 100);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(CurrencyToHudFeedbackEffectTest, ADuplicateEffectIdKeepsTheFirstEvenWhenTheSecondGoes) {
  auto* first = MakeEffect();
  auto* duplicate = MakeEffect();
  EXPECT_TRUE(log.Contains(LogType::Error, "already registered under the id: Fly"));
  // The duplicate never owned the id, so its end must not free the id for the effect that does.
  engine::Object::Destroy(duplicate->gameObject());
  harness.Step();
  int finished = 0;
  Notify(25, &finished);
  EXPECT_EQ(Particles(first).size(), 1u);
  EXPECT_NE(coins->Roller, nullptr);
}

TEST_F(CurrencyToHudFeedbackEffectTest, WithoutASpawnPointTheValueStillRolls) {
  auto* effect = MakeEffect([](CurrencyToHudFeedbackEffect& e) { e.particleSpawn = nullptr; });
  int finished = 0;
  Notify(60, &finished);
  EXPECT_TRUE(log.Contains(LogType::Error, "Fly has no spawn point or target"));
  EXPECT_TRUE(Particles(effect).empty());
  // Without steps the number rolls at once: 60 at 125 per second takes 0.48 s, far less than a
  // flight.
  ASSERT_TRUE(StepUntilSettled(1));
  EXPECT_EQ(coins->DisplayedValue(), 60);
  EXPECT_EQ(finished, 1);
}

TEST_F(CurrencyToHudFeedbackEffectTest, AValueRolledByALinearEffectTakesNoStepsButItsParticlesFly) {
  auto* effect = MakeEffect();
  auto* linearObject = Inactive("Linear");
  linearObject->AddComponent<LinearFeedbackEffect>()->effectId = "Roll";
  linearObject->SetActive(true);
  int rolled = 0;
  int flown = 0;
  // Must come first: the value then already has a linear roller when the flying effect is
  // notified, and keeps it.
  trigger->NotifyFeedback("Roll", "Coins", 50, [&rolled] { ++rolled; });
  Notify(100, &flown);  // a gap of 100 from the number still at 0
  EXPECT_EQ(Particles(effect).size(), 4u);
  ASSERT_TRUE(StepUntilSettled());
  // The linear roller keeps its own target, which the value takes over as it updates.
  EXPECT_EQ(coins->DisplayedValue(), 50);
  EXPECT_EQ(rolled, 1);
  // The flying effect installed no roller, so its callback was never attached.
  EXPECT_EQ(flown, 0);
  harness.StepSeconds(3);  // the particles land on no step roller
  EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(CurrencyToHudFeedbackEffectTest, TheTestOperationShowsATestValueInItsText) {
  auto* textObject = engine::GameObject::Create("TestText");
  auto* text = textObject->AddComponent<engine::Text>();
  auto* effect = MakeEffect([text](CurrencyToHudFeedbackEffect& e) { e.textToUpdateOnTest = text; });
  effect->TestFeedback();
  // One particle lands at 2.4 s and the number needs 10 / 125 = 0.08 s more, so 3.5 s leaves the
  // value settled.
  harness.StepSeconds(3.5);
  EXPECT_EQ(text->GetText(), "10.00");
  EXPECT_EQ(coins->DisplayedValue(), 0);  // its own value, not a registered one

  // Dropped once settled: the next test starts from 0 again, not from 10.
  effect->TestFeedback();
  harness.StepSeconds(3.5);
  EXPECT_EQ(text->GetText(), "10.00");
}

}  // namespace
}  // namespace FeedbackValueEffect
