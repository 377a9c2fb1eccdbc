/*
 * Checks the harness itself: that frames and clocks move together, that the seed makes random
 * values repeatable, when workers are held, and what survives a restart. The tests read global
 * engine state, which each harness sets up when it is made.
 */
#include "engine/test_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/application.h"
#include "engine/awaitables.h"
#include "engine/completion_source.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/utc_clock.h"

namespace engine {
namespace {

Task<int> AfterTwoSeconds() {
  co_await Delay(2.0, TimeKind::Scaled);
  co_return 7;
}

TEST(TestHarnessTest, StepsFramesAndClocksTogether) {
  TestHarness harness({.frameTime = 0.1});
  const DateTime start = UtcClock::Now();
  harness.Step(10);
  EXPECT_EQ(Time::FrameCount(), 10);
  EXPECT_NEAR(Time::TimeSinceStart(), 1.0, 1e-9);
  EXPECT_NEAR((UtcClock::Now() - start).TotalSeconds(), 1.0, 1e-6);
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0, 1e-9);
  EXPECT_EQ(harness.Await(AfterTwoSeconds()), 7);
  harness.AdvanceWallClock(TimeSpan::FromHours(8));
  // Ten frames of 0.1 s and the two-second delay make about 3 s on top of the 8 hours; the
  // tolerance of 0.01 h is 36 s.
  EXPECT_NEAR((UtcClock::Now() - start).TotalHours(), 8.0 + 3.0 / 3600, 0.01);
}

TEST(TestHarnessTest, SeededRandomIsRepeatable) {
  int first = 0;
  {
    // Scoped so that this harness is gone before the next one seeds the shared source again with
    // the same default seed.
    TestHarness harness;
    first = Random::Default().Range(0, 1000000);
  }
  TestHarness harness;
  EXPECT_EQ(Random::Default().Range(0, 1000000), first);
}

// The work handed to a stand-in worker is done when the harness waits for it, which it does
// before each frame and before each look at an awaited task; in between the worker is held.
TEST(TestHarnessTest, WorkersAreHeldExceptWhereTheHarnessWaitsForThem) {
  std::vector<std::string> calls;
  CompletionSource<int> result;
  bool hasWork = false;
  // Both callbacks capture locals by reference, so they are cleared again below before those
  // locals go out of scope.
  TestHarness::SetWorkers({[&] {
                             calls.push_back("wait");
                             if (std::exchange(hasWork, false)) result.SetResult(7);
                           },
                           [&](bool held) { calls.push_back(held ? "hold" : "let go"); }});
  {
    TestHarness harness;
    hasWork = true;
    EXPECT_EQ(harness.Await(result.Task()), 7);
    EXPECT_EQ(Time::FrameCount(), 0) << "work the worker finishes alone takes no frame";
    harness.Step();
    EXPECT_EQ(Time::FrameCount(), 1);
  }
  TestHarness::SetWorkers({});
  // The first "hold" is from the constructor, the next three calls from the one look in Await, the
  // three after that from Step, and the last "let go" from the destructor.
  EXPECT_EQ(calls, (std::vector<std::string>{"hold", "let go", "wait", "hold", "let go", "wait", "hold", "let go"}));
}

// Counts into an int owned by the test, which can still be read once the component is gone.
class QuitRecorder : public Component {
 public:
  explicit QuitRecorder(int* quits) : quits_(quits) {}

 protected:
  void OnApplicationQuit() override { ++*quits_; }

 private:
  int* quits_;
};

TEST(TestHarnessTest, RestartQuitsAndKeepsTheFolders) {
  TestHarness harness;
  int quits = 0;
  GameObject::Create("Recorder")->AddComponent<QuitRecorder>(&quits);
  harness.Step();
  PlayerPrefs::SetInt("launches", 1);
  const auto folder = Application::PersistentDataPath();
  harness.Restart();
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(Application::PersistentDataPath(), folder);
  // Restart resets the preferences, so the 1 read here has come back from disk.
  EXPECT_EQ(PlayerPrefs::GetInt("launches", 0), 1);
  EXPECT_EQ(GameObject::Find("Recorder"), nullptr);
}

}  // namespace
}  // namespace engine
