#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/animation_curve.h"

namespace engine {
class Camera;
class Image;
class TweenSequence;
}  // namespace engine

namespace Plumvale2::Fx {

// The white flash that hides a stage or tier transition: fade to white, hold, fade back. Read
// from "Configs/Fx/TierTransitionAnimationConfig".
class TierTransitionAnimationConfig {
 public:
  static constexpr const char* kResourcePath = "Configs/Fx/TierTransitionAnimationConfig";

  // Seconds; never negative.
  float FlashInDuration = 0.25f;
  // The eased progress over the curve's keys; a curve without keys is linear.
  engine::AnimationCurve FlashInEaseCurve;
  float FlashInInterval = 0.2f;
  float FlashOutDuration = 0.35f;
  // The flash's alpha when it has faded back, 0 to 1.
  float FlashOutFadeTarget = 0;
  engine::AnimationCurve FlashOutEaseCurve;

  // Member by member (a missing one keeps its default); a wrong type, a negative duration or a
  // fade target outside 0 to 1 throws std::runtime_error naming `assetName` and the member.
  static TierTransitionAnimationConfig FromJson(const nlohmann::ordered_json& json, const std::string& assetName);

  // The flash played on `flash`: its colour to opaque white over FlashInDuration, a pause of
  // FlashInInterval, then its alpha to FlashOutFadeTarget over FlashOutDuration. `camera` is not
  // used. Tied to the flash's object, so it dies with it.
  std::shared_ptr<engine::TweenSequence> CreateAnimationSequence(engine::Camera* camera, engine::Image& flash) const;
};

}  // namespace Plumvale2::Fx
