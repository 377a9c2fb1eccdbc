/*
 * Turns a gain in a value into flying icons and a counter that climbs as they land.
 * PerformFeedback sizes the flock by the gap between real and shown number, gives the value a
 * stepping roller if it has none, announces one step per icon and then spawns them. Each icon runs
 * its own tween sequence, which performs one step on arrival and destroys the icon at the end.
 * Sequences hold only weak references and handles, so a flight that outlasts its value, roller or
 * icon finds nothing to act on.
 */
#include "hud/currency_to_hud_feedback_effect.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/number_text.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/tweens.h"
#include "foundation/game_services.h"
#include "hud/composite_step_linear_float_roller.h"
#include "hud/feedback_value.h"
#include "hud/i_feedback_trigger.h"

namespace FeedbackValueEffect {

void CurrencyToHudFeedbackEffect::StopAnimations() {
  // The base class ends the rolling; the icons are this class's own to remove.
  FeedbackEffectComponent::StopAnimations();
  for (auto& particle : particles) engine::Object::Destroy(particle.Get());
  particles.clear();
}

engine::Random& CurrencyToHudFeedbackEffect::Rng() { return random_ ? *random_ : engine::Random::Default(); }

int CurrencyToHudFeedbackEffect::CalculateParticlesToSpawn(double gap) const {
  double count = engine::RoundHalfEven(gap / expectedValueOfParticle);
  // Limited as a double, so a huge or undefined quotient (no value per particle) never reaches
  // an int conversion out of range.
  if (std::isnan(count)) count = minParticles;
  // The upper limit comes first, so minParticles wins if the two settings ever cross. With the
  // defaults a gap of 10000 gives 400, cut to 15, and a gap of -50 gives -2, raised to 1.
  count = std::min(count, static_cast<double>(maxParticle));
  count = std::max(count, static_cast<double>(minParticles));
  return static_cast<int>(count);
}

void CurrencyToHudFeedbackEffect::PerformFeedback(std::shared_ptr<FeedbackValue> value,
                                                  std::function<void()> finishCallback) {
  if (!value) return;
  // Measured from the shown number, not from the last target: if 50 was announced but 0 is still
  // shown, a new value of 100 counts the full 100.
  int count = CalculateParticlesToSpawn(value->RealValue() - value->DisplayedValue());
  if (!particleSpawn || !target) {
    // Steps would wait for particles that never arrive; without them the value still rolls.
    engine::Log::Error("[CurrencyToHudFeedbackEffect] " + effectId + " has no spawn point or target");
    count = 0;
  }

  if (!value->Roller) {
    // The second argument is a speed: 25 per particle over 0.2 s gives 125 per second. The roller
    // is put at the shown number before it is installed, or the counter would start again from 0.
    auto roller = std::make_shared<CompositeStepLinearFloatRoller>(maxValueRollingTime,
                                                                   expectedValueOfParticle / valueRollingTimePerParticle);
    roller->SetValueNoAnim(value->DisplayedValue());
    InstallRoller(value, roller);
    // The only use of finishCallback: a call that joins a value already rolling has its callback
    // dropped.
    RollToRealValue(value, roller, 0, finishCallback);
  }

  // A value that a linear effect is rolling takes no steps; its particles still fly.
  const auto stepRoller = std::dynamic_pointer_cast<IStepFloatRoller>(value->Roller);
  if (stepRoller) {
    // Announced before any particle exists, so the roller knows how many steps share the way to
    // the target.
    stepRoller->AddSteps(count);
    stepRoller->SetTargetValue(value->RealValue());
  }
  for (int i = 0; i < count; ++i) SpawnParticle(value, stepRoller);
}

engine::Ease CurrencyToHudFeedbackEffect::RandomEase() {
  if (easeList.empty()) return engine::Ease::Linear;
  // Relies on the integer Range leaving out its upper bound; otherwise the index could run past
  // the end.
  return easeList[static_cast<std::size_t>(Rng().Range(0, static_cast<int>(easeList.size())))];
}

void CurrencyToHudFeedbackEffect::SpawnParticle(const std::shared_ptr<FeedbackValue>& value,
                                                const std::shared_ptr<IStepFloatRoller>& roller) {
  // Both places are read once, so an icon in flight does not follow a counter that moves.
  const engine::Vector3 spawnPosition = particleSpawn->GetTransform().Position();
  const engine::Vector3 targetPosition = target->GetTransform().Position();

  engine::GameObject* particle = engine::GameObject::Create("Particle", gameObject());
  if (particle == nullptr) return;
  auto* image = particle->AddComponent<engine::Image>();
  image->SetSprite(particleSprite);
  // A flying icon must not swallow the player's taps.
  image->SetRaycastTarget(false);
  engine::Transform& transform = particle->GetTransform();
  transform.SetPosition(spawnPosition);
  // Invisible until the delay is over and the sequence scales it up.
  transform.SetLocalScale(engine::Vector3::Zero());
  const engine::Handle<engine::GameObject> handle(particle);
  // Finished particles destroy themselves and leave empty handles; clearing them here keeps the
  // list from growing with every reward.
  std::erase_if(particles, [](const auto& p) { return !p; });
  particles.push_back(handle);

  const float speed = Rng().Range(particleSpeedMin, particleSpeedMax);
  // Distance over speed, for example 1000 units at 500 per second in 2 s. The speed settings must
  // be above 0.
  const double flightTime = engine::Vector3::Distance(spawnPosition, targetPosition) / speed;
  const float delay = Rng().Range(delayMin, delayMax);
  const float up = Rng().Range(-positionSpread, positionSpread);
  const float right = Rng().Range(-positionSpread, positionSpread);
  const engine::Vector3 hoverPosition = spawnPosition + engine::Vector3{right, up, 0};

  // One axis of the world position; writes nothing once the particle is gone.
  auto axis = [handle](float engine::Vector3::*member, float end, double duration) {
    return engine::Tweens::To(
        [handle, member]() -> float { return handle ? handle->GetTransform().Position().*member : 0.0f; },
        [handle, member](float v) {
          if (!handle) return;
          engine::Vector3 p = handle->GetTransform().Position();
          p.*member = v;
          handle->GetTransform().SetPosition(p);
        },
        end, duration);
  };

  std::weak_ptr<IStepFloatRoller> stepRoller = roller;
  std::weak_ptr<FeedbackValue> stepped = value;
  auto sequence = engine::Tweens::Sequence();
  // Runs the sequence on unscaled time, so icons keep flying while the game's time scale is 0.
  sequence->SetUpdate(true);
  sequence->SetTarget(particle);
  sequence->AppendInterval(delay);
  // Growing and moving to the hover point start together; by default the move is the longer, so
  // the flight begins 0.4 s after the delay.
  sequence->Append(engine::Tweens::Scale(transform, particleScale, spawnScaleDuration));
  sequence->Join(engine::Tweens::Move(transform, hoverPosition, initialPositioningTime));
  // Each axis draws its own ease, so the path bends when they differ. The shared duration still
  // brings all three to the target together.
  sequence->Append(axis(&engine::Vector3::x, targetPosition.x, flightTime)->SetEase(RandomEase()));
  sequence->Join(axis(&engine::Vector3::y, targetPosition.y, flightTime)->SetEase(RandomEase()));
  sequence->Join(axis(&engine::Vector3::z, targetPosition.z, flightTime)->SetEase(RandomEase()));
  sequence->AppendCallback([stepRoller, stepped] {
    // Only the roller this particle was announced to: a later animation counts its own steps.
    auto roller = stepRoller.lock();
    auto value = stepped.lock();
    if (roller && value && value->Roller == roller) roller->PerformStep();
  });
  // The step comes before the shrinking, so the number starts to move as the icon touches the
  // counter.
  sequence->Append(engine::Tweens::Scale(transform, 0.0f, particleVanishScaleTime));
  sequence->AppendCallback([handle] { engine::Object::Destroy(handle.Get()); });
}

void CurrencyToHudFeedbackEffect::TestFeedback() {
  if (engine::Runtime::Current() == nullptr) {
    engine::Log::Info("The CurrencyToHudFeedbackEffect will only occur in play mode.");
    return;
  }
  if (!testFeedbackValueCache) {
    testFeedbackValueCache = std::make_shared<FeedbackValue>(0);
    // A raw pointer on purpose: a shared one stored in the value's own OnUpdate would keep the
    // value alive forever.
    FeedbackValue* value = testFeedbackValueCache.get();
    const engine::Handle<CurrencyToHudFeedbackEffect> self(this);
    value->OnUpdate.Add([self, value] {
      if (!self) return;
      if (self->textToUpdateOnTest) self->textToUpdateOnTest->SetText(engine::ToFixed(value->DisplayedValue(), 2));
      if (value->DisplayedValue() == value->RealValue()) self->testFeedbackValueCache.reset();
    });
  }
  // A call while the last test is still rolling adds to the same value, so two quick calls head
  // for 20.
  testFeedbackValueCache->SetRealValue(testFeedbackValueCache->RealValue() + valueToTest);
  PerformFeedback(testFeedbackValueCache, [] {});
}

}  // namespace FeedbackValueEffect
