/*
 * Connects an effect component to the feedback trigger and runs its value animations. While
 * enabled, the component is registered under its id. InstallRoller puts a roller on a value and
 * RollToRealValue starts a coroutine that updates that value until its display reaches the real
 * value. The roller has to be on the value by the first update, because FeedbackValue::Update does
 * nothing without one. StopAnimations cancels the coroutines and then uses the two remembered
 * lists to take the rollers back.
 */
#include "hud/feedback_effect_component.h"

#include <algorithm>
#include <utility>

#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/time.h"
#include "foundation/game_services.h"
#include "hud/feedback_value.h"
#include "hud/i_feedback_trigger.h"
#include "hud/i_float_roller.h"

namespace FeedbackValueEffect {

void FeedbackEffectComponent::OnEnable() {
  auto trigger = ServiceLocator::GameServices::GetService<IFeedbackTrigger>();
  if (!trigger) {
    engine::Log::Error("[" + logTag_ + "] No IFeedbackTrigger to register " + effectId + " with");
    return;
  }
  // Set only on success, so an empty pointer tells OnDisable there is nothing to unregister. Being
  // weak, it does not keep the trigger alive.
  if (trigger->RegisterFeedbackEffect(effectId, this)) registeredWith = trigger;
}

void FeedbackEffectComponent::OnDisable() {
  // Only our own registration: a refused duplicate must not remove the effect that holds the id.
  if (auto trigger = registeredWith.lock()) trigger->UnregisterFeedbackEffect(effectId);
  registeredWith.reset();
  StopAnimations();
}

void FeedbackEffectComponent::OnDestroy() { StopAnimations(); }

void FeedbackEffectComponent::InstallRoller(const std::shared_ptr<FeedbackValue>& value,
                                            const std::shared_ptr<IFloatRoller>& roller) {
  // Replaces whatever roller was there; the earlier roll compares pointers when it ends and leaves
  // this one alone.
  value->Roller = roller;
  if (std::find(activeCoroutineFeedbackValues.begin(), activeCoroutineFeedbackValues.end(), value) ==
      activeCoroutineFeedbackValues.end())
    activeCoroutineFeedbackValues.push_back(value);
  // Drops entries of finished rollers so the list does not grow with every roll.
  std::erase_if(installedRollers, [](const auto& r) { return r.expired(); });
  installedRollers.push_back(roller);
}

void FeedbackEffectComponent::RollToRealValue(std::shared_ptr<FeedbackValue> value,
                                              std::shared_ptr<IFloatRoller> roller, double initialDelay,
                                              std::function<void()> finishCallback) {
  Routines().Start([value = std::move(value), roller = std::move(roller), initialDelay,
                    finishCallback = std::move(finishCallback)](std::stop_token token) {
    return RollValue(value, roller, initialDelay, finishCallback, std::move(token));
  });
}

// Static with by-value parameters: the coroutine frame owns all it needs across suspensions and
// never touches the component.
engine::Task<void> FeedbackEffectComponent::RollValue(std::shared_ptr<FeedbackValue> value,
                                                      std::shared_ptr<IFloatRoller> roller, double initialDelay,
                                                      std::function<void()> finishCallback, std::stop_token token) {
  if (initialDelay > 0) {
    co_await engine::Delay(initialDelay, engine::TimeKind::Real, token);
  } else {
    co_await engine::NextFrame(token);
  }
  for (;;) {
    value->Update(static_cast<float>(engine::Time::UnscaledDeltaTime()));
    // Exact equality, so the loop ends only if the roller lands precisely on its target.
    if (value->DisplayedValue() == value->RealValue()) break;
    co_await engine::NextFrame(token);
  }
  // Cleared before the callback runs, so a new roller installed by the callback stays in place.
  if (value->Roller == roller) value->Roller.reset();
  if (finishCallback) finishCallback();
}

void FeedbackEffectComponent::StopAnimations() {
  Routines().StopAll();
  for (const auto& value : activeCoroutineFeedbackValues) {
    if (!value->Roller) continue;
    // An expired entry locks to null and cannot match, since values without a roller were skipped
    // above.
    const bool ours = std::any_of(installedRollers.begin(), installedRollers.end(),
                                  [&](const auto& roller) { return roller.lock() == value->Roller; });
    if (ours) value->Roller.reset();
  }
  installedRollers.clear();
}

}  // namespace FeedbackValueEffect
