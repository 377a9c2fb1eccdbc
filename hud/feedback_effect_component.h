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

// What the feedback effect components share: while enabled they are reachable through
// IFeedbackTrigger under `effectId`, and when they stop they take back only the rollers they
// installed (another effect may be rolling the same value by then).
class FeedbackEffectComponent : public engine::Component, public IFeedbackEffect {
 public:
  std::string effectId;

 protected:
  FeedbackEffectComponent(std::string defaultEffectId, std::string logTag)
      : effectId(std::move(defaultEffectId)), logTag_(std::move(logTag)) {}

  void OnEnable() override;
  // Deactivation stops the routines anyway; a value left holding a roller that nobody updates
  // would never move again, so disabling ends the animations too.
  void OnDisable() override;
  void OnDestroy() override;

  // Installs `roller` on `value` and remembers both, so StopAnimations can take it back.
  void InstallRoller(const std::shared_ptr<FeedbackValue>& value, const std::shared_ptr<IFloatRoller>& roller);
  // Starts a routine that updates `value` every frame by the unscaled frame time until it shows
  // its real value, then takes `roller` back (unless another has replaced it) and calls
  // `finishCallback`. The first update waits `initialDelay` seconds of real time, or a frame
  // when that is 0, so it has a frame time to move by.
  void RollToRealValue(std::shared_ptr<FeedbackValue> value, std::shared_ptr<IFloatRoller> roller, double initialDelay,
                       std::function<void()> finishCallback);
  // Stops the routines and takes back the rollers this effect installed.
  virtual void StopAnimations();

  const std::string& LogTag() const { return logTag_; }

 private:
  static engine::Task<void> RollValue(std::shared_ptr<FeedbackValue> value, std::shared_ptr<IFloatRoller> roller,
                                      double initialDelay, std::function<void()> finishCallback,
                                      std::stop_token token);

  std::string logTag_;
  std::vector<std::shared_ptr<FeedbackValue>> activeCoroutineFeedbackValues;
  std::vector<std::weak_ptr<IFloatRoller>> installedRollers;
  std::weak_ptr<IFeedbackTrigger> registeredWith;
};

}  // namespace FeedbackValueEffect
