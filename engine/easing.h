#pragma once

namespace engine {

// Shapes of a tween's progress. Each maps 0 to 0 and 1 to 1; Back and Elastic overshoot between.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

class Easing {
 public:
  // Eased progress for linear progress t; t is clamped to [0, 1].
  static float Evaluate(Ease ease, float t);
};

}  // namespace engine
