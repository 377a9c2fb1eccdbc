#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/animation_curve.h"
#include "engine/easing.h"
#include "engine/handle.h"

namespace engine {

class Object;

enum class LoopType {
  Restart,  // each loop starts again from the beginning
  Yoyo,     // every other loop plays backwards
};

// Something that plays over time: a Tweener (one value) or a TweenSequence (tweens and callbacks
// on a time line). Made by the factories of Tweens and ticked by the TweenManager in the frame's
// tween phase, on scaled time unless SetUpdate(true). A finished tween is killed (it will not
// play again); a killed tween does nothing and can be dropped by whoever holds it.
//
// The settings return the tween so they chain: `Tweens::To(...)->SetEase(Ease::InQuad).SetDelay(1);`
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Seconds before the first loop; not repeated between loops.
  Tween& SetDelay(double seconds);
  // Number of loops; -1 loops for ever (not allowed inside a sequence).
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetEase(Ease ease);
  // The curve's values over its key range are the eased progress.
  Tween& SetEase(AnimationCurve curve);
  // True: plays on unscaled time (on while the time scale is 0).
  Tween& SetUpdate(bool unscaledTime);
  // Ties the tween to an object: KillTweensOf(target) kills it, and it is killed, without
  // completing, once the target is destroyed. Null unties it.
  Tween& SetTarget(Object* target);
  Tween& OnComplete(std::function<void()> callback);
  // After every step that moved the tween.
  Tween& OnUpdate(std::function<void()> callback);

  void Pause() { paused_ = true; }
  void Play() { paused_ = false; }
  // With `complete`, first jumps to the end (final values, OnComplete). A tween inside a
  // sequence belongs to it: kill the sequence instead.
  void Kill(bool complete = false);
  // Jumps to the end: final values, then OnComplete. Ignored for endless loops; a tween whose
  // target is gone is only killed.
  void Complete();

  // Not killed and not finished.
  bool IsActive() const { return !killed_ && !complete_; }
  // Active and not paused (also while waiting out its delay).
  bool IsPlaying() const { return IsActive() && !paused_; }
  bool IsComplete() const { return complete_; }
  bool IsUnscaled() const { return unscaled_; }
  bool IsInSequence() const { return inSequence_; }
  // Null when untied or when the target is gone.
  Object* Target() const { return target_.Get(); }

  double Delay() const { return delay_; }
  int Loops() const { return loops_; }
  // One loop, or all loops (infinity for endless loops); the delay is not included.
  double Duration(bool includeLoops = true) const;
  // Time played since the delay ended, within the current loop or over all loops.
  double Elapsed(bool includeLoops = true) const;
  int CompletedLoops() const { return completedLoops_; }

 protected:
  explicit Tween(Ease defaultEase) : ease_(defaultEase) {}

  virtual double LoopDuration() const = 0;
  // Once, when the tween's time first passes its delay.
  virtual void OnStartup() {}
  // Shows the tween at `time` seconds into a loop, already eased and mirrored for yoyo;
  // `fraction` is the same as eased progress. `rewind`: back to the start of a new loop, without
  // passing through what lies between.
  virtual void Render(double time, float fraction, bool rewind) = 0;

  // A tie (target or guard) whose object is gone.
  bool TargetLost() const;
  // A tie only for safety (the helpers guard what their setters write into).
  void SetGuard(Object* object);

 private:
  friend class TweenManager;
  friend class TweenSequence;
  friend class Tweens;

  // Advances by `dt`. `nested`: driven by a sequence, which keeps a finished tween alive.
  void Step(double dt, bool nested);
  // For a sequence playing backwards: shows the tween at `time` from its start (delay included).
  void Seek(double time);
  void RenderLoop(double loopTime, bool rewind);
  float EaseFraction(float linear) const;
  // Delay plus every loop; endless loops count once.
  double FiniteTotalTime() const;
  double ElapsedTotal() const { return delayElapsed_ + Elapsed(true); }

  double delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_;
  std::optional<AnimationCurve> curve_;
  bool unscaled_ = false;
  bool hasTarget_ = false;
  Handle<Object> target_;
  bool hasGuard_ = false;
  Handle<Object> guard_;
  std::function<void()> onComplete_;
  std::function<void()> onUpdate_;

  double delayElapsed_ = 0;
  int completedLoops_ = 0;
  double loopTime_ = 0;
  bool started_ = false;
  bool complete_ = false;
  bool killed_ = false;
  bool paused_ = false;
  bool inSequence_ = false;
};

}  // namespace engine
