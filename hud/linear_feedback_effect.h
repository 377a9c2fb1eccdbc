#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hud/feedback_effect_component.h"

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
};

}  // namespace FeedbackValueEffect
