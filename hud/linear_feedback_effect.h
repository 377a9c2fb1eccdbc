#pragma once

#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/task.h"
#include "hud/feedback_effect_component.h"

class IFloatRoller;

namespace FeedbackValueEffect {

class IFeedbackTrigger;

// Rolls a value's number to its real value at a steady speed, on unscaled time, after an
// initial delay in real time. Reachable through IFeedbackTrigger under `effectId` while enabled.
// Disabling or destroying it ends its animations as for CurrencyToHudFeedbackEffect.
class LinearFeedbackEffect final : public FeedbackEffectComponent {
 public:
  LinearFeedbackEffect() : FeedbackEffectComponent("RollingText001", "LinearFeedbackEffect") {}

  float maxRollingTime = 0.8f;
  float valueRollPerSecond = 100;
  float initialDelay = 0;  // seconds of real time

  void PerformFeedback(std::shared_ptr<FeedbackValue> feedbackValue, std::function<void()> finishCallback) override;

 private:
  static engine::Task<void> RollValue(std::shared_ptr<FeedbackValue> value, std::shared_ptr<IFloatRoller> roller,
                                      double initialDelay, std::function<void()> finishCallback,
                                      std::stop_token token);
};

}  // namespace FeedbackValueEffect
