#pragma once

#include <functional>
#include <memory>

#include "engine/tween_sequence.h"
#include "engine/tweener.h"
#include "engine/vector.h"

namespace engine {

class Transform;

// Makes tweens and registers them with the TweenManager; they start on the next tween tick.
// The transform helpers are tied to the transform's object (SetTarget), so
// KillTweensOf(gameObject) kills them and they die with it.
class Tweens {
 public:
  static std::shared_ptr<Tweener> To(std::function<float()> getter, std::function<void(float)> setter, float end,
                                     double duration);
  static std::shared_ptr<Tweener> To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                                     double duration);
  static std::shared_ptr<Tweener> To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                                     double duration);
  static std::shared_ptr<Tweener> To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                                     double duration);

  // World position.
  static std::shared_ptr<Tweener> Move(Transform& transform, Vector3 end, double duration);
  static std::shared_ptr<Tweener> LocalMove(Transform& transform, Vector3 end, double duration);
  static std::shared_ptr<Tweener> Scale(Transform& transform, Vector3 end, double duration);
  static std::shared_ptr<Tweener> Scale(Transform& transform, float end, double duration);
  // Local rotation in degrees about z, interpolated as a number (720 turns twice).
  static std::shared_ptr<Tweener> LocalRotate(Transform& transform, float endDegrees, double duration);

  static std::shared_ptr<TweenSequence> Sequence();

 private:
  static std::shared_ptr<Tweener> Register(std::shared_ptr<Tweener> tweener);
  static std::shared_ptr<Tweener> OnTransform(Transform& transform, std::shared_ptr<Tweener> tweener);
};

}  // namespace engine
