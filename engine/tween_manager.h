#pragma once

#include <cstddef>
#include <memory>

namespace engine {

class Object;
class Tween;

// Plays every tween that is not inside a sequence. It ticks in the runtime's tween phase; the
// hook is installed on the current runtime when a tween is added, and when that runtime is
// destroyed its tweens are dropped with it (uncompleted, without callbacks), so a runtime made
// afterwards starts clean. Main thread only.
class TweenManager {
 public:
  // Called by the factories of Tweens.
  static void Add(std::shared_ptr<Tween> tween);

  // Kills every tween tied to `target` (Tween::SetTarget), except those inside sequences;
  // returns how many.
  static int KillTweensOf(Object* target, bool complete = false);
  static void KillAll(bool complete = false);
  // Tweens playing or waiting (not inside a sequence), paused ones included.
  static std::size_t ActiveCount();

  // One tick: each tween advances by the scaled or the unscaled frame time. The phase hook
  // calls this with the frame's times.
  static void Update(double deltaTime, double unscaledDeltaTime);

 private:
  friend class TweenSequence;

  // The tween now belongs to a sequence.
  static void Remove(const Tween* tween);
  static void EnsureHooked();
};

}  // namespace engine
