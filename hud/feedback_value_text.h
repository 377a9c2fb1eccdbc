#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "engine/text.h"

namespace FeedbackValueEffect {

class FeedbackValue;

// Shows a feedback value's displayed number, abbreviated, in a text, while enabled. An id that
// is not registered is logged and leaves the text unbound.
class FeedbackValueText final : public engine::Component {
 public:
  engine::Handle<engine::Text> valueText;
  std::string feedbackValueId;
  std::string textFormat = "$ {0:0}";  // kept for the scene; the display abbreviates instead

  void UpdateDisplay();

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  std::shared_ptr<FeedbackValue> currencyFeedbackObject;
  engine::Subscription listener;
};

}  // namespace FeedbackValueEffect
