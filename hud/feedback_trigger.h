#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/handle.h"
#include "engine/object.h"
#include "hud/i_feedback_trigger.h"

namespace FeedbackValueEffect {

class FeedbackTrigger final : public IFeedbackTrigger {
 public:
  FeedbackTrigger() = default;

  // The three currency values (feedback_value_ids.h) at 0, as start-up registers them.
  void RegisterCurrencyValues();

  bool RegisterFeedbackValue(const std::string& valueId, double value) override;
  void UnregisterFeedbackValue(const std::string& valueId) override;
  std::shared_ptr<FeedbackValue> GetFeedbackValue(const std::string& valueId) override;
  bool RegisterFeedbackEffect(const std::string& effectId, IFeedbackEffect* feedbackEffect) override;
  void UnregisterFeedbackEffect(const std::string& effectId) override;
  void NotifyFeedback(const std::string& effectId, const std::string& valueId, double realValue,
                      std::function<void()> finishCallback) override;

 private:
  struct EffectEntry {
    IFeedbackEffect* effect = nullptr;
    // For an effect that is an engine object: tells whether it still exists.
    engine::Handle<engine::Object> life;
    bool tracked = false;
  };

  // The effect under the id, forgetting one whose object has been destroyed.
  IFeedbackEffect* FindEffect(const std::string& effectId);

  std::map<std::string, std::shared_ptr<FeedbackValue>, std::less<>> registeredValues;
  std::map<std::string, EffectEntry, std::less<>> registeredEffects;
};

}  // namespace FeedbackValueEffect
