#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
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
  // Stops the routines and takes back the rollers this effect installed.
  virtual void StopAnimations();

  const std::string& LogTag() const { return logTag_; }

 private:
  std::string logTag_;
  std::vector<std::shared_ptr<FeedbackValue>> activeCoroutineFeedbackValues;
  std::vector<std::weak_ptr<IFloatRoller>> installedRollers;
  std::weak_ptr<IFeedbackTrigger> registeredWith;
};

}  // namespace FeedbackValueEffect
