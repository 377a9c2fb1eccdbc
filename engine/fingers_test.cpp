/*
 * Checks the gesture layer by injecting pointer presses, moves and releases, stepping the harness
 * and then reading the listed fingers and the events they raised. The fixture writes each event as
 * its kind plus the finger index, such as "down0", so a test can compare the order of a whole
 * session with one list. Injected pointers reach the fingers at the next step, which is why the
 * tests inject first and read afterwards. Subscriptions, settings and the interface predicate are
 * static, so they are undone after each test.
 */
#include "engine/fingers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/finger_test_driver.h"
#include "engine/input.h"
#include "engine/test_harness.h"

namespace engine {
namespace {

class FingersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tokens_.push_back({&Fingers::OnFingerDown, Fingers::OnFingerDown.Add([this](const Finger& f) { Note("down", f); })});
    tokens_.push_back({&Fingers::OnFingerUpdate, Fingers::OnFingerUpdate.Add([this](const Finger& f) { Note("update", f); })});
    tokens_.push_back({&Fingers::OnFingerUp, Fingers::OnFingerUp.Add([this](const Finger& f) { Note("up", f); })});
    tokens_.push_back({&Fingers::OnFingerTap, Fingers::OnFingerTap.Add([this](const Finger& f) {
                         Note("tap", f);
                         tapCounts.push_back(f.TapCount);
                       })});
  }
  void TearDown() override {
    // The handlers capture this fixture; left in the static events, they would write to a
    // destroyed object during the next test.
    for (auto& [event, token] : tokens_) event->Remove(token);
    // Settings outlive the runtime, so a density of 400 left by one test would double the tap
    // radius in the next.
    Fingers::ResetSettings();
    Fingers::SetOverUIPredicate(nullptr);
  }

  void Note(const char* what, const Finger& f) { events.push_back(what + std::to_string(f.Index)); }

  static const Finger& Only() {
    const auto fingers = Fingers::GetFingers();
    EXPECT_EQ(fingers.size(), 1u);
    // The reference is to the finger itself, so it does not depend on the local vector; at()
    // throws on an empty list, where the check above only records the failure.
    return *fingers.at(0);
  }

  TestHarness harness;
  std::vector<std::string> events;
  std::vector<int> tapCounts;

 private:
  std::vector<std::pair<Event<const Finger&>*, Event<const Finger&>::Token>> tokens_;
};

TEST_F(FingersTest, LifecycleAndPositionsAcrossFrames) {
  const double dt = harness.FrameTime();
  Input::InjectPointerDown(0, {100, 200});
  Input::InjectPointerMove(0, {110, 200});  // same poll as the press
  harness.Step();
  {
    const Finger& f = Only();
    EXPECT_TRUE(f.Set && f.Down && !f.Up && !f.LastSet);
    EXPECT_EQ(f.StartScreenPosition, (Vector2{100, 200}));
    EXPECT_EQ(f.LastScreenPosition, (Vector2{100, 200}));
    EXPECT_EQ(f.ScreenPosition, (Vector2{110, 200}));
    EXPECT_EQ(f.ScreenDelta, (Vector2{10, 0}));
    EXPECT_FLOAT_EQ(f.Age, 0);
  }
  Input::InjectPointerMove(0, {140, 260});
  Input::InjectPointerDown(1, {900, 900});
  harness.Step();
  {
    const auto fingers = Fingers::GetFingers();
    ASSERT_EQ(fingers.size(), 2u);
    const Finger& f = *fingers[0];
    EXPECT_EQ(f.Index, 0);
    EXPECT_EQ(fingers[1]->Index, 1);
    EXPECT_TRUE(f.Set && !f.Down && f.LastSet);
    // Now the last position is where the previous frame ended, so the delta is 140 - 110 = 30 and
    // 260 - 200 = 60.
    EXPECT_EQ(f.LastScreenPosition, (Vector2{110, 200}));
    EXPECT_EQ(f.ScreenDelta, (Vector2{30, 60}));
    EXPECT_EQ(f.StartScreenPosition, (Vector2{100, 200}));
    EXPECT_NEAR(f.Age, dt, 1e-6);
  }
  harness.Step(2);  // resting: no delta
  EXPECT_EQ(Fingers::GetFingers()[0]->ScreenDelta, (Vector2{0, 0}));
  EXPECT_NEAR(Fingers::GetFingers()[0]->Age, 3 * dt, 1e-6);

  Input::InjectPointerUp(0, {250, 260});  // too far from the start for a tap
  Input::InjectPointerUp(1, {900, 900});
  harness.Step();
  {
    const auto fingers = Fingers::GetFingers();
    ASSERT_EQ(fingers.size(), 2u);  // still listed in the frame they went up
    EXPECT_TRUE(!fingers[0]->Set && fingers[0]->Up);
    EXPECT_EQ(fingers[0]->ScreenPosition, (Vector2{250, 260}));
  }
  harness.Step();
  EXPECT_TRUE(Fingers::GetFingers().empty());

  // Events go finger by finger, so in frame 2 finger 0 updates before finger 1 goes down. The
  // release frame has no update, and only finger 1, which did not move, adds a tap.
  EXPECT_EQ(events, (std::vector<std::string>{"down0", "update0",                        // frame 1
                                              "update0", "down1", "update1",             // frame 2
                                              "update0", "update1", "update0", "update1",  // frames 3, 4
                                              "up0", "up1", "tap1"}));                   // release
}

TEST_F(FingersTest, TapNeedsAQuickStillRelease) {
  struct Case {
    const char* name;
    int holdFrames;
    Vector2 releaseAt;
    float screenDpi;
    bool tap;
  };
  const Vector2 start{500, 500};
  // With an unknown density (0) the radius is 100 pixels: 80 is inside, 120 outside. At 400 dpi it
  // is 100 * 400 / 200 = 200, so a release 180 pixels away is still a tap.
  const Case cases[] = {
      {"quick and still", 1, start, 0, true},
      {"quick, moved inside the radius", 3, {580, 500}, 0, true},
      {"quick, moved outside the radius", 3, {620, 500}, 0, false},
      {"held past the threshold", 30, start, 0, false},
      {"radius doubled on a 400 dpi screen", 3, {680, 500}, 400, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fingers::SetScreenDpi(c.screenDpi);
    events.clear();
    Input::InjectPointerDown(0, start);
    harness.Step(c.holdFrames);
    Input::InjectPointerUp(0, c.releaseAt);
    harness.Step();
    const Finger& f = Only();
    EXPECT_EQ(f.Tap, c.tap);
    EXPECT_EQ(f.TapCount, c.tap ? 1 : 0);
    EXPECT_EQ(events.back(), c.tap ? "tap0" : "up0");
    harness.Step(30);  // no taps in a row across cases
  }
  // The last case left the density at 400, so the plain 100 shows that scaling is off; with it on
  // the radius would be 200.
  Fingers::SetScaleByDpi(false);
  EXPECT_FLOAT_EQ(Fingers::TapRadiusPixels(), 100);
}

TEST_F(FingersTest, QuickTapsAtOnePlaceCountUp) {
  FingerTestDriver::Tap(harness, {300, 300});
  FingerTestDriver::Tap(harness, {310, 300});
  FingerTestDriver::Tap(harness, {300, 310});
  FingerTestDriver::Tap(harness, {800, 300});  // elsewhere: a new count
  harness.Step(20);                            // a pause longer than the tap threshold
  FingerTestDriver::Tap(harness, {800, 300});
  FingerTestDriver::Tap(harness, {800, 300});
  // A press held too long breaks the series; the next tap starts again.
  Input::InjectPointerDown(0, {800, 300});
  harness.Step(30);
  Input::InjectPointerUp(0, {800, 300});
  harness.Step();
  EXPECT_EQ(Only().TapCount, 0);
  FingerTestDriver::Tap(harness, {800, 300});
  // The long press adds no entry, as it raises no tap. The entries are three taps near (300, 300),
  // one elsewhere, two after the pause and one after the broken series.
  EXPECT_EQ(tapCounts, (std::vector<int>{1, 2, 3, 1, 1, 2, 1}));
}

TEST_F(FingersTest, OverInterfaceFlagsAndFilter) {
  Fingers::SetOverUIPredicate([](Vector2 p) { return p.y < 200; });  // a bar along the bottom
  Input::InjectPointerDown(0, {500, 100});
  Input::InjectPointerDown(1, {500, 1000});
  harness.Step();
  auto indices = [](bool ignoreStarted, bool ignoreIs) {
    std::vector<int> result;
    for (const Finger* f : Fingers::GetFingers(ignoreStarted, ignoreIs)) result.push_back(f->Index);
    return result;
  };
  EXPECT_EQ(indices(false, false), (std::vector<int>{0, 1}));
  EXPECT_EQ(indices(true, false), (std::vector<int>{1}));
  EXPECT_EQ(indices(false, true), (std::vector<int>{1}));

  // Finger 0 slides onto the tree, finger 1 onto the bar.
  Input::InjectPointerMove(0, {500, 800});
  Input::InjectPointerMove(1, {500, 150});
  harness.Step();
  const auto fingers = Fingers::GetFingers();
  EXPECT_TRUE(fingers[0]->StartedOverGui);
  EXPECT_FALSE(fingers[0]->IsOverGui);
  EXPECT_FALSE(fingers[1]->StartedOverGui);
  EXPECT_TRUE(fingers[1]->IsOverGui);
  // Where a finger started is fixed at the press, while being over the interface follows its
  // position, so the two filters now keep opposite fingers.
  EXPECT_EQ(indices(true, false), (std::vector<int>{1}));
  EXPECT_EQ(indices(false, true), (std::vector<int>{0}));
  EXPECT_TRUE(indices(true, true).empty());
}

}  // namespace
}  // namespace engine
