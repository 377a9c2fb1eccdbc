#pragma once

#include <functional>
#include <memory>

namespace FeedbackValueEffect {

class FeedbackValue;

// Animates a feedback value toward its real value.
class IFeedbackEffect {
 public:
  virtual ~IFeedbackEffect() = default;

  // `finishCallback` runs once the display has reached the real value, if this call started the
  // animation; a call that joins a running animation only moves its target.
  virtual void PerformFeedback(std::shared_ptr<FeedbackValue> feedbackValue, std::function<void()> finishCallback) = 0;
};

}  // namespace FeedbackValueEffect
