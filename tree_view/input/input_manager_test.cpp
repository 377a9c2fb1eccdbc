#include "tree_view/input/input_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/box_collider_2d.h"
#include "engine/finger_test_driver.h"
#include "engine/fingers.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/test_harness.h"
#include "engine/time.h"
#include "foundation/events/swipe_event.h"
#include "foundation/kx_event_manager.h"
#include "foundation/timer_entry.h"
#include "tree_view/input/touch_receiver.h"

namespace Plumvale2::Input {
namespace {

// The timer entries the receivers use, ticked in Update as the game's timer object does.
class FakeTimerSystem : public Timer::ITimerSystem {
 public:
  void CreateRealWorldClock(const std::string&, engine::DateTime, engine::DateTime) override {}
  void CreateRealWorldClock(const std::string&, int) override {}
  void CreateRealWorldClocks(const std::vector<KorvixGames::Clock::ClockInfo>&) override {}
  std::optional<KorvixGames::Clock::ClockInfo> GetRealWorldClock(const std::string&) override { return {}; }
  void StopRealWorldClock(const std::string&) override {}
  void AddTimerEntry(const std::string& id, float delay, std::function<void()> callback, float remaining) override {
    entries[id] = std::make_shared<Timer::TimerEntry>(delay, std::move(callback), remaining);
  }
  void RemoveTimerEntry(const std::string& id) override { entries.erase(id); }
  std::shared_ptr<Timer::TimerEntry> GetTimerEntry(const std::string& id) override {
    auto it = entries.find(id);
    return it == entries.end() ? nullptr : it->second;
  }
  engine::Task<void> Init(Timer::TimerListener*) override { co_return; }
  void Reset() override { entries.clear(); }

  void Tick(float dt) {
    auto due = entries;
    for (auto& [id, entry] : due) entry->Tick(dt);
  }

  std::map<std::string, std::shared_ptr<Timer::TimerEntry>> entries;
};

class TimerTicker : public engine::Component {
 public:
  explicit TimerTicker(FakeTimerSystem* timers) : timers_(timers) {}
  void Update() override { timers_->Tick(static_cast<float>(engine::Time::DeltaTime())); }

 private:
  FakeTimerSystem* timers_;
};

// The scene's input rig over one branch: the camera shows 192 pixels per world unit, so the
// branch's 2 x 2 collider at the origin covers x 348..732 and y 768..1152; everything above
// y 1500 is the interface.
class InputFixture : public ::testing::Test {
 protected:
  static constexpr float kInterfaceAbove = 1500;

  InputFixture() {
    engine::Fingers::SetOverUIPredicate([](engine::Vector2 p) { return p.y > kInterfaceAbove; });
    swipes = events->AddEventListener<Events::SwipeEvent>([this](const Events::SwipeEvent*) { ++swipeCount; });
    engine::GameObject::Create("Timers")->AddComponent<TimerTicker>(timers.get());
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<engine::Camera>();
    branch = MakeReceiver("Branch", {0, 0, 0});
  }
  ~InputFixture() override {
    events->RemoveEventListener<Events::SwipeEvent>(swipes);
    engine::Fingers::SetOverUIPredicate(nullptr);
  }

  TouchReceiver* MakeReceiver(const std::string& name, engine::Vector3 position) {
    auto* go = engine::GameObject::Create(name);
    go->GetTransform().SetPosition(position);
    go->AddComponent<engine::BoxCollider2D>()->SetSize({2, 2});
    auto* receiver = go->AddComponent<TouchReceiver>(timers);
    receiver->OnTouch = [this, name](const engine::Finger&) { touches.push_back(name); };
    return receiver;
  }

  // The scene's wiring: the listeners and their settings are set before the manager wakes.
  InputManager* MakeInput(float holdRadius, float cooldown, int tapInterval) {
    auto* go = engine::GameObject::Create("InputManager");
    go->SetActive(false);
    auto* tap = go->AddComponent<TapListener>();
    tap->RequiredTapInterval = tapInterval;
    auto* swipe = go->AddComponent<SwipeListener>();
    auto* input = go->AddComponent<InputManager>(events);
    input->Camera = camera;
    input->tapListener = tap;
    input->swipeListener = swipe;
    input->tapAndHoldRadius = holdRadius;
    input->swipeCooldownTime = cooldown;
    go->SetActive(true);
    harness.Step();
    return input;
  }

  // Down at the first point, one frame per further point, up at the last.
  void Path(const std::vector<engine::Vector2>& points, int pointer = 0) {
    engine::Input::InjectPointerDown(pointer, points.front());
    harness.Step();
    for (std::size_t i = 1; i < points.size(); ++i) {
      engine::Input::InjectPointerMove(pointer, points[i]);
      harness.Step();
    }
    engine::Input::InjectPointerUp(pointer, points.back());
    harness.Step();
  }

  // Frame times of 0.02 s keep the 0.05 s cool-down off frame boundaries: it ends in the third
  // frame after the touch.
  engine::TestHarness harness{{.frameTime = 0.02}};
  std::shared_ptr<KXUnity::Events::KXEventManager> events = std::make_shared<KXUnity::Events::KXEventManager>();
  std::shared_ptr<FakeTimerSystem> timers = std::make_shared<FakeTimerSystem>();
  engine::Camera* camera = nullptr;
  TouchReceiver* branch = nullptr;
  KXUnity::Events::ListenerToken swipes;
  int swipeCount = 0;
  std::vector<std::string> touches;
};

std::vector<engine::Vector2> Line(engine::Vector2 from, engine::Vector2 to, int moves) {
  std::vector<engine::Vector2> points{from};
  for (int i = 1; i <= moves; ++i) points.push_back(from + (to - from) * (static_cast<float>(i) / moves));
  return points;
}

struct PathCase {
  const char* name;
  std::vector<engine::Vector2> path;
  float holdRadius;
  float cooldown;
  int swipeEvents;
  int touches;
};

class InputPathTest : public InputFixture, public ::testing::WithParamInterface<PathCase> {};

TEST_P(InputPathTest, SwipeEventsAndTouches) {
  const PathCase& c = GetParam();
  MakeInput(c.holdRadius, c.cooldown, 0);
  Path(c.path);
  EXPECT_EQ(swipeCount, c.swipeEvents);
  EXPECT_EQ(static_cast<int>(touches.size()), c.touches);
}

// A finger creeping half a pixel a frame over the branch, held too long (0.4 s) to be a tap.
std::vector<engine::Vector2> Resting() { return Line({530, 960}, {540, 960}, 20); }

INSTANTIATE_TEST_SUITE_P(
    Paths, InputPathTest,
    ::testing::Values(
        // Holding: under the hold radius each frame, however far it drifts in all.
        PathCase{"resting", Resting(), 3, 0.05f, 0, 0},
        // Without a hold radius the same creep is a swipe, touching every third frame.
        PathCase{"resting_without_radius", Resting(), 0, 0.05f, 20, 7},
        // Three frames on the branch: one touch, then cooling down.
        PathCase{"short", Line({400, 960}, {700, 960}, 3), 3, 0.05f, 3, 1},
        // Six frames on the branch: touched again once the cool-down has run out.
        PathCase{"long", Line({360, 960}, {720, 960}, 6), 3, 0.05f, 6, 2},
        PathCase{"long_without_cooldown", Line({360, 960}, {720, 960}, 6), 3, 0, 6, 6},
        // Down on the interface, then onto the tree: the interface frames swipe without touching.
        PathCase{"from_interface_onto_tree", Line({540, 1800}, {540, 960}, 6), 3, 0.05f, 6, 1},
        PathCase{"missing_the_tree", Line({100, 300}, {1000, 300}, 5), 3, 0.05f, 5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct TapCase {
  const char* name;
  int requiredTapInterval;
  int taps;
  int touches;
};

class InputTapTest : public InputFixture, public ::testing::WithParamInterface<TapCase> {};

TEST_P(InputTapTest, TapsInARow) {
  const TapCase& c = GetParam();
  MakeInput(3, 0.05f, c.requiredTapInterval);
  for (int i = 0; i < c.taps; ++i) engine::FingerTestDriver::Tap(harness, {540, 960});
  EXPECT_EQ(swipeCount, 0);
  EXPECT_EQ(static_cast<int>(touches.size()), c.touches);
  EXPECT_FALSE(branch->IsCoolingDown()) << "a tap starts no cool-down";
}

INSTANTIATE_TEST_SUITE_P(Taps, InputTapTest,
                         ::testing::Values(TapCase{"class_default_single", 2, 1, 0},
                                           TapCase{"class_default_double", 2, 2, 1},
                                           TapCase{"class_default_four", 2, 4, 2},
                                           TapCase{"scene_single", 0, 1, 1},
                                           TapCase{"scene_double", 0, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The scene's rig: a resting finger collects nothing, a swipe collects once per cool-down, and
// a single tap collects once.
TEST_F(InputFixture, TheScenesValues) {
  InputManager* input = InputManager::CreateForScene(nullptr, camera, events);
  harness.Step();
  EXPECT_EQ(input->gameObject()->Name(), "InputManager");
  EXPECT_GT(input->tapAndHoldRadius, 1.5f);
  EXPECT_LT(input->tapAndHoldRadius, 10.0f);
  EXPECT_EQ(input->swipeCooldownTime, 0.05f);
  EXPECT_EQ(input->tapListener->RequiredTapInterval, 0);
  Path(Resting());
  EXPECT_EQ(swipeCount, 0);
  EXPECT_TRUE(touches.empty());
  engine::FingerTestDriver::Tap(harness, {540, 960});
  EXPECT_EQ(touches.size(), 1u);
  harness.Step(5);
  Path(Line({400, 960}, {700, 960}, 3));
  EXPECT_EQ(swipeCount, 3);
  EXPECT_EQ(touches.size(), 2u);
}

TEST(TapListenerDefaults, AreTheClassDefaults) {
  const TapListener listener;
  EXPECT_TRUE(listener.IgnoreStartedOverGui);
  EXPECT_FALSE(listener.IgnoreIsOverGui);
  EXPECT_EQ(listener.RequiredTapCount, 0);
  EXPECT_EQ(listener.RequiredTapInterval, 2);
}

TEST_F(InputFixture, ATapOnAReceiverJustSwipedWaitsForTheCoolDown) {
  MakeInput(3, 0.05f, 0);
  // Leaves the finger on the branch in the frame it is touched, then lifts it.
  engine::Input::InjectPointerDown(0, {400, 960});
  harness.Step();
  engine::Input::InjectPointerMove(0, {500, 960});
  harness.Step();
  engine::Input::InjectPointerUp(0, {500, 960});
  harness.Step();
  ASSERT_EQ(touches.size(), 1u);
  ASSERT_TRUE(branch->IsCoolingDown());
  engine::Input::InjectPointerDown(1, {600, 960});
  harness.Step();
  engine::Input::InjectPointerUp(1, {600, 960});
  harness.Step();
  EXPECT_EQ(touches.size(), 1u) << "tapped while cooling down";
  harness.Step(2);
  EXPECT_FALSE(branch->IsCoolingDown());
  engine::FingerTestDriver::Tap(harness, {600, 960}, 2);
  EXPECT_EQ(touches.size(), 2u);
}

TEST_F(InputFixture, LiftingOneOfTwoFingersStopsSwipesForBoth) {
  MakeInput(3, 0.05f, 0);
  engine::Input::InjectPointerDown(1, {100, 300});
  engine::Input::InjectPointerDown(2, {100, 500});
  harness.Step();
  engine::Input::InjectPointerMove(1, {200, 300});
  engine::Input::InjectPointerMove(2, {200, 500});
  harness.Step();
  EXPECT_EQ(swipeCount, 2);
  engine::Input::InjectPointerUp(1, {200, 300});
  engine::Input::InjectPointerMove(2, {300, 500});
  harness.Step();
  engine::Input::InjectPointerMove(2, {400, 500});
  harness.Step();
  EXPECT_EQ(swipeCount, 2);
}

TEST_F(InputFixture, EveryReceiverHasItsOwnCoolDownId) {
  std::vector<std::string> ids{branch->TimerId()};
  for (int i = 0; i < 3; ++i) {
    TouchReceiver* r = MakeReceiver("Fruit", {10, 0, 0});
    ids.push_back(r->TimerId());
    engine::Object::Destroy(r->gameObject());
    harness.Step();
  }
  for (std::size_t i = 0; i < ids.size(); ++i)
    for (std::size_t j = i + 1; j < ids.size(); ++j) EXPECT_NE(ids[i], ids[j]);
  EXPECT_EQ(ids.front().rfind(TouchReceiver::TOUCH_TIMER_ID, 0), 0u);
}

TEST_F(InputFixture, AReceiverFreedWhileCoolingDownTakesItsEntryAlong) {
  TouchReceiver* fruit = MakeReceiver("Fruit", {10, 0, 0});
  const std::string id = fruit->TimerId();
  fruit->Touch(engine::Finger{}, 1);
  ASSERT_TRUE(fruit->IsCoolingDown());
  ASSERT_NE(timers->GetTimerEntry(id), nullptr);
  engine::Object::Destroy(fruit->gameObject());
  harness.Step();
  EXPECT_EQ(timers->GetTimerEntry(id), nullptr);
  harness.StepSeconds(2);  // nothing fires into the freed receiver
  EXPECT_EQ(touches.size(), 1u);
}

TEST_F(InputFixture, ACoolDownEntryFiresOnceAndRemovesItself) {
  branch->Touch(engine::Finger{}, 0.05f);
  ASSERT_TRUE(branch->IsCoolingDown());
  harness.Step(3);
  EXPECT_FALSE(branch->IsCoolingDown());
  EXPECT_EQ(timers->GetTimerEntry(branch->TimerId()), nullptr);
}

}  // namespace
}  // namespace Plumvale2::Input
