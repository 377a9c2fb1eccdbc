// One frame of touch input with many fingers sliding over a tree of touchable branches: the
// swipe test per finger, one ray each, the event bus and the receivers' cool-downs.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "engine/box_collider_2d.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/test_harness.h"
#include "engine/time.h"
#include "foundation/events/swipe_event.h"
#include "foundation/kx_event_manager.h"
#include "foundation/timer_entry.h"
#include "tree_view/input/input_manager.h"
#include "tree_view/input/touch_receiver.h"

namespace {

// The receivers' cool-down entries, ticked once a frame as the game's timer object does.
class BenchTimers : public Plumvale2::Timer::ITimerSystem {
 public:
  // The clock calls are empty stubs, since this benchmark only needs delay entries.
  void CreateRealWorldClock(const std::string&, engine::DateTime, engine::DateTime) override {}
  void CreateRealWorldClock(const std::string&, int) override {}
  void CreateRealWorldClocks(const std::vector<KorvixGames::Clock::ClockInfo>&) override {}
  std::optional<KorvixGames::Clock::ClockInfo> GetRealWorldClock(const std::string&) override { return {}; }
  void StopRealWorldClock(const std::string&) override {}
  // Adding under an id already in the map replaces the old entry, so a restarted cool-down begins
  // afresh.
  void AddTimerEntry(const std::string& id, float delay, std::function<void()> callback, float remaining) override {
    entries[id] = std::make_shared<Plumvale2::Timer::TimerEntry>(delay, std::move(callback), remaining);
  }
  void RemoveTimerEntry(const std::string& id) override { entries.erase(id); }
  std::shared_ptr<Plumvale2::Timer::TimerEntry> GetTimerEntry(const std::string& id) override {
    auto it = entries.find(id);
    return it == entries.end() ? nullptr : it->second;
  }
  engine::Task<void> Init(Plumvale2::Timer::TimerListener*) override { co_return; }
  void Reset() override { entries.clear(); }
  void Tick(float dt) {
    // Tick a copy: a callback may add or remove entries, which must not disturb this loop. The
    // copied pointers also keep an entry alive while its own callback runs, even if that callback
    // removes it from the map.
    auto due = entries;
    for (auto& [id, entry] : due) entry->Tick(dt);
  }
  std::map<std::string, std::shared_ptr<Plumvale2::Timer::TimerEntry>> entries;
};

// Borrows the timers by raw pointer, so they must outlive the frames that are stepped.
class Ticker : public engine::Component {
 public:
  explicit Ticker(BenchTimers* timers) : timers_(timers) {}
  void Update() override { timers_->Tick(static_cast<float>(engine::Time::DeltaTime())); }

 private:
  BenchTimers* timers_;
};

void BM_InputFrameManyFingers(benchmark::State& state) {
  const int fingers = static_cast<int>(state.range(0));
  engine::TestHarness harness;
  auto events = std::make_shared<KXUnity::Events::KXEventManager>();
  auto timers = std::make_shared<BenchTimers>();
  int swipes = 0;
  events->AddEventListener<Plumvale2::Events::SwipeEvent>([&](const Plumvale2::Events::SwipeEvent*) { ++swipes; });
  engine::GameObject::Create("Timers")->AddComponent<Ticker>(timers.get());
  auto* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->GetTransform().SetPosition({0, 0, -10});
  cameraObject->AddComponent<engine::Camera>();
  // A tree of 60 branches, 6 across and 10 up, filling the screen's world (5.6 x 10 units).
  int touches = 0;
  for (int row = 0; row < 10; ++row)
    for (int col = 0; col < 6; ++col) {
      auto* go = engine::GameObject::Create("Branch");
      // Columns run from x -2.35 to 2.35 (5 steps of 0.94) and rows from y -4.5 to 4.5. Boxes of
      // 0.9 leave gaps of 0.04 across and 0.1 up, so neighbours do not overlap.
      go->GetTransform().SetPosition({-2.35f + col * 0.94f, -4.5f + row, 0});
      go->AddComponent<engine::BoxCollider2D>()->SetSize({0.9f, 0.9f});
      go->AddComponent<Plumvale2::Input::TouchReceiver>(timers)->OnTouch = [&](const engine::Finger&) { ++touches; };
    }
  auto* inputObject = engine::GameObject::Create("InputManager");
  // Kept inactive while the listeners and the radius are assigned, so that the input manager is
  // not activated half wired.
  inputObject->SetActive(false);
  auto* tap = inputObject->AddComponent<Plumvale2::Input::TapListener>();
  auto* swipe = inputObject->AddComponent<Plumvale2::Input::SwipeListener>();
  auto* input = inputObject->AddComponent<Plumvale2::Input::InputManager>(events);
  input->tapListener = tap;
  input->swipeListener = swipe;
  input->tapAndHoldRadius = 3;
  inputObject->SetActive(true);
  harness.Step();  // the swipe listener starts listening
  // Finger ids start at 1. Ten fingers land at x 100, 180 and so on up to 820.
  for (int f = 0; f < fingers; ++f) engine::Input::InjectPointerDown(f + 1, {100.0f + f * 80, 100});
  // These frames take in the presses before timing starts, so the loop measures only sliding
  // fingers.
  harness.Step(2);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    // Each finger moves in every frame: x jumps 40 pixels to and fro while y climbs by 7 and
    // wraps. Frame 1 gives the first finger (140, 107), frame 242 a y of 1794 and frame 243 a y of
    // 101.
    for (int f = 0; f < fingers; ++f)
      engine::Input::InjectPointerMove(f + 1, {100.0f + f * 80 + (frame % 2) * 40, 100.0f + (frame * 7 % 1700)});
    harness.Step();
  }
  state.counters["fingers"] = fingers;
  // Totals divided by the iterations, so the figures are per frame. The few set-up frames count
  // towards the totals too.
  state.counters["swipe_events"] = benchmark::Counter(swipes, benchmark::Counter::kAvgIterations);
  state.counters["touches"] = benchmark::Counter(touches, benchmark::Counter::kAvgIterations);
}
// A fixed iteration count gives both finger counts the same number of frames.
BENCHMARK(BM_InputFrameManyFingers)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
