#pragma once

#include <functional>
#include <memory>
#include <string>

namespace FeedbackValueEffect {

class FeedbackValue;
class IFeedbackEffect;

// Connects named feedback values with named effects. Main thread only.
class IFeedbackTrigger {
 public:
  virtual ~IFeedbackTrigger() = default;

  // False, with an error logged, when the id is taken; the first value stays.
  virtual bool RegisterFeedbackValue(const std::string& valueId, double value) = 0;
  // An unknown id changes nothing.
  virtual void UnregisterFeedbackValue(const std::string& valueId) = 0;
  // Null, with the lookup logged, when nothing is registered under the id.
  virtual std::shared_ptr<FeedbackValue> GetFeedbackValue(const std::string& valueId) = 0;
  // False, with an error logged, when the id is taken (the first effect stays) or the effect is
  // null. The effect must be unregistered before it is destroyed; a scene component that is
  // destroyed anyway is forgotten at the next notification that names it.
  virtual bool RegisterFeedbackEffect(const std::string& effectId, IFeedbackEffect* feedbackEffect) = 0;
  virtual void UnregisterFeedbackEffect(const std::string& effectId) = 0;
  // Sets the value's real value to `realValue` (the notifier passes the amount just gained) and
  // lets the effect animate it. With no effect under `effectId` the display jumps to it and
  // `finishCallback` is never called; a blank or unregistered value id does nothing at all.
  virtual void NotifyFeedback(const std::string& effectId, const std::string& valueId, double realValue,
                              std::function<void()> finishCallback) = 0;
};

}  // namespace FeedbackValueEffect
