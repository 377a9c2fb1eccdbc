/*
 * Builds tweens and hands them to the TweenManager, which plays them. A value tween is made from a
 * getter, a setter and an end value; the transform helpers supply that pair themselves and also
 * tie the tween to the transform's owner. Every path ends in TweenManager::Add, so the caller gets
 * back a tween that is already registered and can still be configured before the next tick.
 */
#include "engine/tweens.h"

#include <utility>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween_manager.h"

namespace engine {

std::shared_ptr<Tweener> Tweens::Register(std::shared_ptr<Tweener> tweener) {
  TweenManager::Add(tweener);
  return tweener;
}

// The target is what KillTweensOf looks for and a caller may set another one later; the guard is
// separate, so it stays on the owner.
std::shared_ptr<Tweener> Tweens::OnTransform(Transform& transform, std::shared_ptr<Tweener> tweener) {
  GameObject* owner = &transform.Owner();
  tweener->SetTarget(owner);
  // The setter writes into the transform: never after its object is gone, whatever the target.
  tweener->SetGuard(owner);
  return Register(std::move(tweener));
}

// No target or guard is set here, so whatever the getter and setter refer to has to outlive the
// tween.
std::shared_ptr<Tweener> Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                                    double duration) {
  return Register(Tweener::Make<float>(std::move(getter), std::move(setter), end, duration));
}

std::shared_ptr<Tweener> Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                                    double duration) {
  return Register(Tweener::Make<Vector2>(std::move(getter), std::move(setter), end, duration));
}

std::shared_ptr<Tweener> Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                                    double duration) {
  return Register(Tweener::Make<Vector3>(std::move(getter), std::move(setter), end, duration));
}

std::shared_ptr<Tweener> Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                                    double duration) {
  return Register(Tweener::Make<Color>(std::move(getter), std::move(setter), end, duration));
}

std::shared_ptr<Tweener> Tweens::Move(Transform& transform, Vector3 end, double duration) {
  // The lambdas keep a bare pointer, which is why these tweens go through OnTransform and its
  // guard. The value type is spelled out because it cannot be deduced from a lambda.
  Transform* t = &transform;
  return OnTransform(transform, Tweener::Make<Vector3>([t] { return t->Position(); },
                                                       [t](Vector3 v) { t->SetPosition(v); }, end, duration));
}

std::shared_ptr<Tweener> Tweens::LocalMove(Transform& transform, Vector3 end, double duration) {
  Transform* t = &transform;
  return OnTransform(transform, Tweener::Make<Vector3>([t] { return t->LocalPosition(); },
                                                       [t](Vector3 v) { t->SetLocalPosition(v); }, end, duration));
}

std::shared_ptr<Tweener> Tweens::Scale(Transform& transform, Vector3 end, double duration) {
  Transform* t = &transform;
  return OnTransform(transform, Tweener::Make<Vector3>([t] { return t->LocalScale(); },
                                                       [t](Vector3 v) { t->SetLocalScale(v); }, end, duration));
}

// Each axis still starts from its own scale: with a linear ease, (1, 2, 1) going to 3 is (2, 2.5,
// 2) half way.
std::shared_ptr<Tweener> Tweens::Scale(Transform& transform, float end, double duration) {
  return Scale(transform, Vector3{end, end, end}, duration);
}

// Takes no shortest way round: a start of 350 and an end of 10 pass through 180.
std::shared_ptr<Tweener> Tweens::LocalRotate(Transform& transform, float endDegrees, double duration) {
  Transform* t = &transform;
  return OnTransform(transform, Tweener::Make<float>([t] { return t->LocalRotation(); },
                                                     [t](float v) { t->SetLocalRotation(v); }, endDegrees, duration));
}

std::shared_ptr<TweenSequence> Tweens::Sequence() {
  // The constructor is private and open to Tweens as a friend, which rules out make_shared.
  std::shared_ptr<TweenSequence> sequence(new TweenSequence());
  // Registered while still empty: tweens have to be added before the next tick starts it.
  TweenManager::Add(sequence);
  return sequence;
}

}  // namespace engine
