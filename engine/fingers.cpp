/*
 * Matches the input's pointers to tracked fingers once per Update, works out their press, release
 * and tap flags, and raises the finger events. Fingers, recent taps and the interface test sit in
 * one shared state, which queries can read between updates. Every finger is brought up to date
 * before the first handler runs, so handlers see a finished frame.
 */
#include "engine/fingers.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/input.h"
#include "engine/object.h"
#include "engine/time.h"

namespace engine {
namespace {

struct Tracked {
  Finger finger;
  double downTime = 0;  // unscaled
};

struct RecentTap {
  Vector2 position;
  double time = 0;  // unscaled, when it went up
  int count = 0;
};

struct State {
  // Stable addresses: handlers receive references into these.
  std::vector<std::unique_ptr<Tracked>> fingers;
  std::vector<RecentTap> taps;
  std::function<bool(Vector2)> overUI;
};

// Allocated once and never deleted, so it stays usable while other statics are destroyed at exit.
State& S() {
  static State* state = new State();
  return *state;
}

bool OverUI(Vector2 point) {
  const auto& predicate = S().overUI;
  bool over = false;
  if (predicate) detail::RunGuarded([&] { over = predicate(point); });
  return over;
}

// The count a new press continues: the latest recent tap close enough, which it uses up.
int TakeTapCount(Vector2 position, float radius) {
  auto& taps = S().taps;
  for (auto it = taps.rbegin(); it != taps.rend(); ++it) {
    if (Vector2::Distance(it->position, position) <= radius) {
      const int count = it->count;
      // A reverse iterator's base is one past its element, hence the step before converting.
      taps.erase(std::next(it).base());
      return count;
    }
  }
  return 0;
}

void Raise(const Event<const Finger&>& event, const Finger& finger) {
  detail::RunGuarded([&] { event.Invoke(finger); });
}

}  // namespace

std::vector<const Finger*> Fingers::GetFingers(bool ignoreStartedOverGui, bool ignoreIsOverGui) {
  std::vector<const Finger*> result;
  for (const auto& t : S().fingers) {
    if (ignoreStartedOverGui && t->finger.StartedOverGui) continue;
    if (ignoreIsOverGui && t->finger.IsOverGui) continue;
    result.push_back(&t->finger);
  }
  return result;
}

void Fingers::SetOverUIPredicate(std::function<bool(Vector2)> predicate) { S().overUI = std::move(predicate); }

float Fingers::TapRadiusPixels() {
  if (!scaleByDpi_ || screenDpi_ <= 0 || referenceDpi_ <= 0) return swipeThreshold_;
  // With a threshold of 100 and a reference of 200, a 400 dpi screen gives 200 pixels.
  return swipeThreshold_ * screenDpi_ / referenceDpi_;
}

void Fingers::ResetSettings() {
  tapThreshold_ = 0.2;
  swipeThreshold_ = 100;
  referenceDpi_ = 200;
  screenDpi_ = 0;
  scaleByDpi_ = true;
}

void Fingers::ResetState() {
  // Frees the fingers, so pointers obtained from GetFingers are invalid after this.
  S().fingers.clear();
  S().taps.clear();
}

void Fingers::Update() {
  State& s = S();
  const double now = Time::UnscaledTime();
  const float radius = TapRadiusPixels();
  std::erase_if(s.taps, [&](const RecentTap& t) { return now - t.time > tapThreshold_; });
  // Drops fingers that went up last frame. This must precede the loop, or a new press with the
  // same id would continue the old finger.
  std::erase_if(s.fingers, [](const auto& t) { return !t->finger.Set; });

  for (const PointerState& p : Input::Pointers()) {
    auto it = std::find_if(s.fingers.begin(), s.fingers.end(), [&](const auto& t) { return t->finger.Index == p.id; });
    Tracked* t = nullptr;
    if (it == s.fingers.end()) {
      // A pointer is listed from the frame it is pressed, so an unknown one was pressed now.
      auto fresh = std::make_unique<Tracked>();
      t = fresh.get();
      t->downTime = now;
      Finger& f = t->finger;
      f.Index = p.id;
      f.StartScreenPosition = p.pressPosition;
      // Becomes LastScreenPosition below, so movement within the first frame shows up in
      // ScreenDelta.
      f.ScreenPosition = p.pressPosition;
      f.StartedOverGui = OverUI(p.pressPosition);
      f.TapCount = TakeTapCount(p.pressPosition, radius);
      s.fingers.push_back(std::move(fresh));
    } else {
      t = it->get();
    }
    Finger& f = t->finger;
    // Takes the old Set before the next line overwrites it; Down and Up compare the two.
    f.LastSet = f.Set;
    f.Set = p.pressed;
    f.Down = f.Set && !f.LastSet;
    f.Up = !f.Set && f.LastSet;
    f.LastScreenPosition = f.ScreenPosition;
    f.ScreenPosition = p.position;
    f.ScreenDelta = f.ScreenPosition - f.LastScreenPosition;
    f.Age = static_cast<float>(now - t->downTime);
    f.IsOverGui = OverUI(f.ScreenPosition);
    f.Tap = false;
    if (f.Up) {
      const bool quick = now - t->downTime <= tapThreshold_;
      const bool still = Vector2::Distance(f.ScreenPosition, f.StartScreenPosition) <= radius;
      if (quick && still) {
        f.Tap = true;
        // Continues the count taken at the press: a first tap gives 1, and a second one soon after
        // and close by gives 2.
        ++f.TapCount;
        s.taps.push_back({f.ScreenPosition, now, f.TapCount});
      } else {
        // A long hold or a drag ends the run of taps.
        f.TapCount = 0;
      }
    }
  }

  // A snapshot: the list only changes in the next Update, but a handler may ask for it.
  std::vector<const Finger*> fingers = GetFingers();
  for (const Finger* f : fingers) {
    // Handlers get Down before Update and Up before Tap. In the release frame Set is false, so no
    // Update is raised.
    if (f->Down) Raise(OnFingerDown, *f);
    if (f->Set) Raise(OnFingerUpdate, *f);
    if (f->Up) Raise(OnFingerUp, *f);
    if (f->Tap) Raise(OnFingerTap, *f);
  }
}

}  // namespace engine
