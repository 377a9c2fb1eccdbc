/*
 * Checks that injected key and pointer reports wait until the next harness step and then hold for
 * that whole frame. The tests inject between steps and read Input after them, so the order of
 * inject, step and read gives each expectation its meaning. Input's state is static and shared by
 * the tests; the end of a harness clears it.
 */
#include "engine/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/test_harness.h"

namespace engine {
namespace {

// What Input says of one key in one frame: held spans the press, while down and up mark just the
// frame of the change.
struct KeyFrame {
  bool held;
  bool down;
  bool up;
};

KeyFrame Read(KeyCode key) { return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)}; }

// `when` names the moment in the failure message, as the failing line in this helper is the same
// for its callers.
void ExpectKey(KeyCode key, KeyFrame expected, const std::string& when) {
  const KeyFrame actual = Read(key);
  EXPECT_EQ(actual.held, expected.held) << when;
  EXPECT_EQ(actual.down, expected.down) << when;
  EXPECT_EQ(actual.up, expected.up) << when;
}

// Records what Update saw, to show the state holds for the whole frame.
class BackKeyWatcher : public Component {
 public:
  // One entry per frame, in frame order.
  std::vector<bool> downInUpdate;

 protected:
  void Update() override { downInUpdate.push_back(Input::GetKeyDown(KeyCode::Escape)); }
};

TEST(InputTest, BackKeyIsDownForTheFrameAfterInjectionOnly) {
  TestHarness harness;
  auto* watcher = GameObject::Create("Watcher")->AddComponent<BackKeyWatcher>();
  harness.Step();

  Input::InjectKeyDown(KeyCode::Escape);
  ExpectKey(KeyCode::Escape, {false, false, false}, "injected, before the frame");
  harness.Step();
  ExpectKey(KeyCode::Escape, {true, true, false}, "frame after the press");
  harness.Step();
  ExpectKey(KeyCode::Escape, {true, false, false}, "held");
  Input::InjectKeyDown(KeyCode::Escape);  // a key repeat is not a new press
  harness.Step();
  ExpectKey(KeyCode::Escape, {true, false, false}, "repeat while held");
  Input::InjectKeyUp(KeyCode::Escape);
  harness.Step();
  ExpectKey(KeyCode::Escape, {false, false, true}, "frame after the release");
  harness.Step();
  ExpectKey(KeyCode::Escape, {false, false, false}, "released");
  ExpectKey(KeyCode::Return, {false, false, false}, "another key");

  // Six steps ran. The first came before the press and the second applied it, so the second entry
  // alone is true; the repeat in the fourth step adds no other.
  EXPECT_EQ(watcher->downInUpdate, (std::vector<bool>{false, true, false, false, false, false}));
}

// A tap shorter than a frame must still be seen, so the release of the same key waits one frame
// and down and up do not fall together.
TEST(InputTest, PressAndReleaseInOnePollSpanTwoFrames) {
  TestHarness harness;
  Input::InjectKeyDown(KeyCode::Escape);
  Input::InjectKeyUp(KeyCode::Escape);
  harness.Step();
  ExpectKey(KeyCode::Escape, {true, true, false}, "first frame");
  harness.Step();
  ExpectKey(KeyCode::Escape, {false, false, true}, "second frame");

  // Pointer 0's press and move share the first frame: the position ends at 20 while pressPosition
  // stays at 10. Its release waits for the second frame and brings the position to 30.
  Input::InjectPointerDown(0, {10, 10});
  Input::InjectPointerMove(0, {20, 10});
  Input::InjectPointerUp(0, {30, 10});
  Input::InjectPointerDown(1, {500, 500});  // another pointer is not held back
  harness.Step();
  ASSERT_EQ(Input::Pointers().size(), 2u);
  EXPECT_TRUE(Input::Pointers()[0].pressed);
  EXPECT_EQ(Input::Pointers()[0].position, (Vector2{20, 10}));
  EXPECT_EQ(Input::Pointers()[0].pressPosition, (Vector2{10, 10}));
  EXPECT_TRUE(Input::Pointers()[1].pressedThisFrame);
  harness.Step();
  ASSERT_EQ(Input::Pointers().size(), 2u);
  EXPECT_TRUE(Input::Pointers()[0].releasedThisFrame);
  EXPECT_EQ(Input::Pointers()[0].position, (Vector2{30, 10}));
  // A released pointer is still listed in the frame of its release and gone in the next, which
  // moves pointer 1 to index 0.
  harness.Step();
  ASSERT_EQ(Input::Pointers().size(), 1u);
  EXPECT_EQ(Input::Pointers()[0].id, 1);
}

TEST(InputTest, SinkReceivesReportsAsTheyApply) {
  TestHarness harness;
  std::vector<std::string> seen;
  Input::SetPointerSink([&seen](const PointerEvent& e) {
    const char* kind = e.kind == PointerEvent::Kind::Down ? "down" : e.kind == PointerEvent::Kind::Up ? "up" : "move";
    seen.push_back(std::string(kind) + std::to_string(e.id) + "@" + std::to_string(static_cast<int>(e.position.x)));
  });
  Input::InjectPointerMove(0, {5, 0});   // hover
  Input::InjectPointerUp(2, {6, 0});     // never pressed: dropped
  Input::InjectPointerDown(0, {7, 0});
  // Injecting does not call the sink; the reports reach it during the step.
  EXPECT_TRUE(seen.empty());
  harness.Step();
  Input::InjectPointerUp(0, {8, 0});
  harness.Step();
  // The sink refers to `seen`, which is destroyed before the harness, so it is taken out while the
  // list still exists.
  Input::SetPointerSink(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"move0@5", "down0@7", "up0@8"}));
}

TEST(InputTest, EndOfRuntimeForgetsHeldKeysAndPointers) {
  {
    TestHarness harness;
    Input::InjectKeyDown(KeyCode::Escape);
    Input::InjectPointerDown(0, {1, 1});
    harness.Step();
    ASSERT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::InjectKeyUp(KeyCode::Escape);  // queued, never applied
  }
  // Leftovers would show after a step in the new runtime: the old press as held, the queued
  // release as up.
  TestHarness next;
  next.Step();
  ExpectKey(KeyCode::Escape, {false, false, false}, "new runtime");
  EXPECT_TRUE(Input::Pointers().empty());
}

}  // namespace
}  // namespace engine
