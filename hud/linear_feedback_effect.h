#pragma once

#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/task.h"
#include "hud/i_feedback_effect.h"

class IFloatRoller;

namespace FeedbackValueEffect {

class IFeedbackTrigger;

// Rolls a value's number to its real value at a steady speed, on unscaled time, after an
// initial delay in real time. Reachable through IFeedbackTrigger under `effectId` while enabled.
// Disabling or destroying it ends its animations as for CurrencyToHudFeedbackEffect.
class LinearFeedbackEffect final : public engine::Component, public IFeedbackEffect {
 public:
  std::string effectId = "RollingText001";
  float maxRollingTime = 0.8f;
  float valueRollPerSecond = 100;
  float initialDelay = 0;  // seconds of real time

  void PerformFeedback(std::shared_ptr<FeedbackValue> feedbackValue, std::function<void()> finishCallback) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void StopAnimations();
  static engine::Task<void> RollValue(std::shared_ptr<FeedbackValue> value, std::shared_ptr<IFloatRoller> roller,
                                      double initialDelay, std::function<void()> finishCallback,
                                      std::stop_token token);

  std::vector<std::shared_ptr<FeedbackValue>> activeCoroutineFeedbackValues;
  std::vector<std::weak_ptr<IFloatRoller>> installedRollers;
  std::weak_ptr<IFeedbackTrigger> registeredWith;
};

}  // namespace FeedbackValueEffect
