/*
 * Advances a tween through its delay and loops and hands each moment to the subclass's Render.
 * Step moves time forward and runs the callbacks; Seek places the tween at a given time without
 * running its OnUpdate or OnComplete. Both record their place in delayElapsed_, completedLoops_
 * and loopTime_, and both go through RenderLoop, which mirrors and eases the time. OnStartup runs
 * once, before the first Render.
 */
#include "engine/tween.h"

#include <cmath>
#include <limits>

#include "engine/log.h"
#include "engine/object.h"

namespace engine {
namespace {

// Frame times summed in floating point land a hair short of a round duration; that hair must
// not cost a frame.
constexpr double kEpsilon = 1e-9;
// A step that spans more loops than this skips the whole ones instead of showing each.
constexpr int kMaxLoopsShown = 64;

}  // namespace

Tween& Tween::SetDelay(double seconds) {
  delay_ = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  // Any negative count becomes -1 and zero becomes one loop, so later code can test `loops_ < 0`
  // for endless.
  loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  loopType_ = type;
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  // A set curve takes precedence in EaseFraction, so it must go for the named ease to count.
  curve_.reset();
  return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
  curve_ = std::move(curve);
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  unscaled_ = unscaledTime;
  return *this;
}

Tween& Tween::SetTarget(Object* target) {
  // An empty handle alone could mean "never tied" or "object destroyed"; the flag lets TargetLost
  // tell them apart.
  hasTarget_ = target != nullptr;
  target_ = Handle<Object>(target);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  onUpdate_ = std::move(callback);
  return *this;
}

void Tween::SetGuard(Object* object) {
  hasGuard_ = object != nullptr;
  guard_ = Handle<Object>(object);
}

bool Tween::TargetLost() const { return (hasTarget_ && !target_) || (hasGuard_ && !guard_); }

void Tween::Kill(bool complete) {
  if (inSequence_) {
    Log::Warning("Tween::Kill: this tween belongs to a sequence; kill the sequence instead");
    return;
  }
  // Must come before killed_ is set, since Complete ignores an inactive tween.
  if (complete) Complete();
  killed_ = true;
}

void Tween::Complete() {
  if (!IsActive()) return;
  if (inSequence_) {
    Log::Warning("Tween::Complete: this tween belongs to a sequence; complete the sequence instead");
    return;
  }
  if (loops_ < 0) return;
  if (TargetLost()) {
    killed_ = true;
    return;
  }
  // The extra second covers rounding, and Step drops whatever is left after the last loop. With a
  // delay of 1 and two loops of 3 the total is 7; at 2.5 elapsed this steps by 5.5, of which 4.5
  // is used.
  Step(FiniteTotalTime() - ElapsedTotal() + 1, false);
}

double Tween::Duration(bool includeLoops) const {
  const double d = std::max(0.0, LoopDuration());
  if (!includeLoops) return d;
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return d * loops_;
}

double Tween::Elapsed(bool includeLoops) const {
  const double d = std::max(0.0, LoopDuration());
  // On finishing, completedLoops_ already counts the last loop while loopTime_ still stands at its
  // end. Two loops of 3 would add up to 9 instead of 6 without this branch.
  if (complete_) return includeLoops ? d * std::max(loops_, 1) : d;
  return includeLoops ? completedLoops_ * d + loopTime_ : loopTime_;
}

double Tween::FiniteTotalTime() const {
  const double d = std::max(0.0, LoopDuration());
  return delay_ + d * (loops_ < 0 ? 1 : loops_);
}

float Tween::EaseFraction(float linear) const {
  if (!curve_) return Easing::Evaluate(ease_, linear);
  const float start = curve_->StartTime();
  // Stretches progress over the key range: with keys from 2 to 6, a progress of 0.25 reads the
  // curve at 3.
  return curve_->Evaluate(start + linear * (curve_->EndTime() - start));
}

void Tween::RenderLoop(double loopTime, bool rewind) {
  const double d = std::max(0.0, LoopDuration());
  double local = loopTime;
  // Loops count from zero, so the odd ones run backwards: 0.5 seconds into the second loop of 2
  // seconds shows 1.5. Callers must therefore raise completedLoops_ only after rendering a loop's
  // end.
  if (loopType_ == LoopType::Yoyo && completedLoops_ % 2 == 1) local = d - local;
  const float linear = d > 0 ? static_cast<float>(local / d) : 1.0f;
  const float eased = EaseFraction(linear);
  // Linear time stays in double: a sequence places its items by it, and a float round trip
  // would move them by more than its tolerance.
  const bool linearTime = !curve_ && ease_ == Ease::Linear;
  Render(linearTime ? local : eased * d, eased, rewind);
}

void Tween::Step(double dt, bool nested) {
  if (!IsActive()) return;
  if (dt < 0) dt = 0;
  if (delayElapsed_ < delay_) {
    if (dt < delay_ - delayElapsed_ - kEpsilon) {
      delayElapsed_ += dt;
      return;
    }
    // The rest of the step goes into the first loop: with 0.1 of the delay left, a step of 0.25
    // plays 0.15.
    dt -= delay_ - delayElapsed_;
    delayElapsed_ = delay_;
  }
  if (!started_) {
    started_ = true;
    OnStartup();
  }
  const double d = std::max(0.0, LoopDuration());
  bool finished = false;
  int shown = 0;
  for (;;) {
    const double space = d - loopTime_;
    if (dt < space - kEpsilon) {
      loopTime_ += dt;
      RenderLoop(loopTime_, false);
      break;
    }
    dt -= space;
    loopTime_ = d;
    // Shows the exact end even when the step goes past it, so final values are exact and a
    // sequence reaches its last items.
    RenderLoop(d, false);
    if (killed_) return;  // a sequence callback killed it
    ++completedLoops_;
    if (loops_ >= 0 && completedLoops_ >= loops_) {
      finished = true;
      break;
    }
    if (d <= 0) break;  // an endless loop of no length moves one loop per step
    loopTime_ = 0;
    // Yoyo needs no rewind, as its next loop begins where this one ended.
    if (loopType_ == LoopType::Restart) RenderLoop(0, true);
    if (++shown >= kMaxLoopsShown && dt >= d) {
      double skip = std::floor(dt / d);
      // Leaves the last loop to be played normally, so that its end is shown. With 80 loops of 1
      // second and a step of 100.5, 64 are shown, 15 skipped and the last one played.
      if (loops_ >= 0) skip = std::min(skip, static_cast<double>(loops_ - completedLoops_ - 1));
      completedLoops_ += static_cast<int>(skip);
      dt -= skip * d;
    }
  }
  if (killed_) return;
  if (onUpdate_) detail::RunGuarded(onUpdate_);
  if (!finished || killed_) return;
  complete_ = true;
  // Both flags are set before OnComplete, so a Kill or Complete from the callback cannot finish
  // the tween again. A nested tween stays unkilled because Seek may reopen it by clearing
  // complete_.
  if (!nested) killed_ = true;
  if (onComplete_) detail::RunGuarded(onComplete_);
}

void Tween::Seek(double time) {
  complete_ = false;
  if (time < delay_) {
    delayElapsed_ = std::max(0.0, time);
    // A tween that never started has shown nothing, so there is no start value to restore.
    if (started_) {
      completedLoops_ = 0;
      loopTime_ = 0;
      RenderLoop(0, false);
    }
    return;
  }
  delayElapsed_ = delay_;
  time -= delay_;
  if (!started_) {
    started_ = true;
    OnStartup();
  }
  const double d = std::max(0.0, LoopDuration());
  const int loops = std::max(loops_, 1);
  // Testing for a zero length here also keeps the division below from dividing by zero.
  if (d <= 0 || time >= d * loops) {
    // Renders as the last loop, so yoyo mirrors correctly: with two loops the end shows the start
    // value. The full count is stored only afterwards.
    completedLoops_ = loops - 1;
    loopTime_ = d;
    RenderLoop(d, false);
    completedLoops_ = loops;
    complete_ = true;
    return;
  }
  completedLoops_ = static_cast<int>(std::floor(time / d));
  loopTime_ = time - completedLoops_ * d;
  RenderLoop(loopTime_, false);
}

}  // namespace engine
