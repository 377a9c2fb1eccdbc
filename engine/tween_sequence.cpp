/*
 * Plays tweens and callbacks along one time line. The building methods place items sorted by start
 * time and are refused once the sequence has started. While it plays, Tween's Step or Seek calls
 * Render, which compares the new time with lastTime_ and goes forward or backward over the items
 * between. Child tweens are driven through their own Step and Seek, so a nested sequence works in
 * the same way.
 */
#include "engine/tween_sequence.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/tween_manager.h"

namespace engine {
namespace {

// Positions built by adding durations and positions reached by adding frame times differ in
// the last bits; they count as the same place.
constexpr double kEpsilon = 1e-9;

}  // namespace

// Logs the reason and returns false, and the callers then leave the sequence unchanged. The null
// test must precede the tests that read the tween.
bool TweenSequence::Accepts(const Tween* tween, const char* operation) const {
  auto refuse = [operation](const char* why) {
    Log::Error(std::string("TweenSequence::") + operation + ": " + why);
    return false;
  };
  if (started_ || !IsActive()) return refuse("the sequence has already played");
  if (tween == nullptr) return refuse("no tween");
  if (tween == this) return refuse("a sequence cannot contain itself");
  if (tween->inSequence_) return refuse("the tween is already in a sequence");
  // ElapsedTotal also catches a tween that is partway through its delay and so has not started.
  if (tween->started_ || tween->ElapsedTotal() > 0 || !tween->IsActive()) return refuse("the tween has already played");
  if (tween->loops_ < 0) return refuse("a tween that loops for ever cannot be nested");
  return true;
}

void TweenSequence::AddItem(Item item) {
  // Inserts after items with the same start, so ties play in the order they were added.
  // RenderForward relies on the sorting to stop early.
  auto it = std::upper_bound(items_.begin(), items_.end(), item.start,
                             [](double start, const Item& i) { return start < i.start; });
  items_.insert(it, std::move(item));
}

void TweenSequence::AddTween(double at, std::shared_ptr<Tween> tween) {
  // The manager may be ticking over a snapshot that still holds this tween; the flag makes it skip
  // the tween there, and Remove takes it off the list. From here the item shares ownership.
  tween->inSequence_ = true;
  TweenManager::Remove(tween.get());
  lastStart_ = at;
  AddItem(Item{at, std::move(tween), nullptr});
}

TweenSequence& TweenSequence::Append(std::shared_ptr<Tween> tween) {
  if (!Accepts(tween.get(), "Append")) return *this;
  const double at = LoopDuration();
  // Includes the tween's delay and loops: appended at 3, a tween of 2 seconds with a delay of 1
  // ends at 6. A following Join still starts at 3.
  appendedEnd_ = at + tween->FiniteTotalTime();
  AddTween(at, std::move(tween));
  return *this;
}

TweenSequence& TweenSequence::Join(std::shared_ptr<Tween> tween) {
  if (!Accepts(tween.get(), "Join")) return *this;
  AddTween(lastStart_, std::move(tween));
  return *this;
}

TweenSequence& TweenSequence::Insert(double atPosition, std::shared_ptr<Tween> tween) {
  if (!Accepts(tween.get(), "Insert")) return *this;
  AddTween(std::max(0.0, atPosition), std::move(tween));
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(double seconds) {
  if (started_) {
    Log::Error("TweenSequence::AppendInterval: the sequence has already played");
    return *this;
  }
  // A Join after the interval starts together with it, not at its end.
  lastStart_ = LoopDuration();
  appendedEnd_ = lastStart_ + std::max(0.0, seconds);
  return *this;
}

TweenSequence& TweenSequence::PrependInterval(double seconds) {
  if (started_) {
    Log::Error("TweenSequence::PrependInterval: the sequence has already played");
    return *this;
  }
  seconds = std::max(0.0, seconds);
  // Must be computed before the items move, as LoopDuration reads their starts. Prepending 1 to a
  // sequence of 3 gives 4; after the shift it would give 5.
  appendedEnd_ = LoopDuration() + seconds;
  for (Item& item : items_) item.start += seconds;
  lastStart_ += seconds;
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
  return InsertCallback(LoopDuration(), std::move(callback));
}

TweenSequence& TweenSequence::InsertCallback(double atPosition, std::function<void()> callback) {
  if (started_) {
    Log::Error("TweenSequence::InsertCallback: the sequence has already played");
    return *this;
  }
  lastStart_ = std::max(0.0, atPosition);
  AddItem(Item{lastStart_, nullptr, std::move(callback)});
  return *this;
}

double TweenSequence::LoopDuration() const {
  // appendedEnd_ keeps trailing intervals, which have no item of their own; a callback adds no
  // length.
  double end = appendedEnd_;
  for (const Item& item : items_)
    end = std::max(end, item.start + (item.tween ? item.tween->FiniteTotalTime() : 0.0));
  return end;
}

void TweenSequence::Render(double time, float /*fraction*/, bool rewind) {
  if (rewind) {
    // Back to the start of a new loop: later items first, so an earlier tween's start value
    // wins where two touch the same value.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
      if (it->tween && it->tween->started_) it->tween->Seek(0);
    // Lies before any start from 0 on, so a callback at 0 runs again in the new loop.
    lastTime_ = -1;
    return;
  }
  // An ease may overshoot the loop at either end; the items are shown only within it.
  time = std::clamp(time, 0.0, LoopDuration());
  if (time >= lastTime_)
    RenderForward(time);
  else
    RenderBackward(time);
}

void TweenSequence::RenderForward(double time) {
  const double from = lastTime_;
  lastTime_ = time;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // Copied: a callback may not add items (the sequence has started), but it may kill us.
    const Item item = items_[i];
    if (item.start > time + kEpsilon) break;
    if (item.callback) {
      // Runs when the start lies after the old time and no later than the new one: moving from 1
      // to 2 runs a callback at 2, and the next step, from 2, does not repeat it.
      if (from + kEpsilon < item.start) detail::RunGuarded(item.callback);
    } else {
      Tween& tween = *item.tween;
      const double local = std::clamp(time - item.start, 0.0, tween.FiniteTotalTime());
      // Measured from the tween's own place, not from the sequence's last time. An item starting
      // at 2, seen at time 4 with 1.5 already played, advances by 0.5.
      const double advance = local - tween.ElapsedTotal();
      // A tween just reached is stepped even by zero, so that it starts and shows its first value.
      if (tween.IsActive() && (advance > 0 || !tween.started_)) tween.Step(std::max(0.0, advance), true);
    }
    if (killed_) return;
  }
}

void TweenSequence::RenderBackward(double time) {
  const double from = lastTime_;
  lastTime_ = time;
  // Later items are undone first, so where two tweens touch the same value the earlier one has the
  // last word.
  for (std::size_t i = items_.size(); i-- > 0;) {
    const Item item = items_[i];
    if (item.start + kEpsilon >= from) continue;  // not reached before, nothing to undo
    if (item.callback) {
      // Runs on the way back over its start: going from 3 to 1 runs a callback at 2. One exactly
      // at the turning point was skipped above, having just run on the way forward.
      if (time <= item.start + kEpsilon) detail::RunGuarded(item.callback);
    } else {
      // A time before the item's start clamps to 0, which returns the tween to its beginning.
      item.tween->Seek(std::clamp(time - item.start, 0.0, item.tween->FiniteTotalTime()));
    }
    if (killed_) return;
  }
}

}  // namespace engine
