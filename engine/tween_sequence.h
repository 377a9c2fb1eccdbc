#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween.h"

namespace engine {

// Tweens and callbacks placed on one time line and played as one tween (made by
// Tweens::Sequence). A tween added here leaves the manager and belongs to the sequence: its own
// delay and loops count, its update mode and pause do not. Tweens are added before the sequence
// first plays; a tween that has started, is in another sequence or loops for ever is refused.
// A tween added here reads its start value when the sequence first reaches it, so a move that
// follows another starts where the first ended. The default ease is Linear.
class TweenSequence final : public Tween {
 public:
  // At the end of the sequence.
  TweenSequence& Append(std::shared_ptr<Tween> tween);
  // At the start of the tween, interval or callback added last.
  TweenSequence& Join(std::shared_ptr<Tween> tween);
  TweenSequence& Insert(double atPosition, std::shared_ptr<Tween> tween);
  // The same for the end of a settings chain: `Append(Tweens::Move(...)->SetEase(Ease::InQuad))`.
  TweenSequence& Append(Tween& tween) { return Append(tween.shared_from_this()); }
  TweenSequence& Join(Tween& tween) { return Join(tween.shared_from_this()); }
  TweenSequence& Insert(double atPosition, Tween& tween) { return Insert(atPosition, tween.shared_from_this()); }
  TweenSequence& AppendInterval(double seconds);
  // Moves everything already in the sequence later by `seconds`.
  TweenSequence& PrependInterval(double seconds);
  TweenSequence& AppendCallback(std::function<void()> callback);
  TweenSequence& InsertCallback(double atPosition, std::function<void()> callback);

 private:
  friend class Tweens;

  struct Item {
    double start = 0;
    std::shared_ptr<Tween> tween;     // or
    std::function<void()> callback;
  };

  TweenSequence() : Tween(Ease::Linear) {}

  bool Accepts(const Tween* tween, const char* operation) const;
  void AddTween(double at, std::shared_ptr<Tween> tween);
  void AddItem(Item item);

  double LoopDuration() const override;
  void Render(double time, float fraction, bool rewind) override;
  void RenderForward(double time);
  void RenderBackward(double time);

  std::vector<Item> items_;  // by start, then in the order added
  double appendedEnd_ = 0;   // end of what was appended, intervals included
  double lastStart_ = 0;     // where Join puts a tween
  double lastTime_ = -1;     // position last shown; below 0 before the first
};

}  // namespace engine
