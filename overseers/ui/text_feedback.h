#pragma once

#include <string>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/text.h"

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

// A rising text: shows its label, plays "In", drifts up and is destroyed after `fadeTime`
// seconds of game time.
class TextFeedback final : public engine::Component {
 public:
  static constexpr float kRiseDistance = 90;

  TextFeedback(engine::Text* label, engine::Animator* animator, float fadeTime = 2)
      : label(label), animator(animator), fadeTime(fadeTime) {}

  void TriggerFeedback(const std::string& text);
  const std::string& Shown() const { return shown; }

 private:
  engine::Handle<engine::Text> label;
  engine::Handle<engine::Animator> animator;
  float fadeTime;
  std::string shown;
};

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
