#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/image.h"
#include "engine/subscription.h"

namespace FeedbackValueEffect {
class FeedbackValue;
}

// Shows a feedback value's displayed number as an image fill (values in 0..1), while enabled. An
// id that is not registered is logged and leaves the bar unbound.
class FeedbackValueSlider final : public engine::Component {
 public:
  engine::Handle<engine::Image> imageFill;
  std::string valueId;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdateDisplay();

  std::shared_ptr<FeedbackValueEffect::FeedbackValue> currencyFeedbackObject;
  engine::Subscription listener;
};
