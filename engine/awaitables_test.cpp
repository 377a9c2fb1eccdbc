/*
 * Tests the waits by playing frames by hand: the fixture moves the clocks and runs the scheduler's
 * phases, so the frame at which a task completes can be counted exactly. Several tests walk a
 * table of cases on the one main scheduler, which is why leftovers are cleared between tests and,
 * where waits may remain, between cases. Tasks start when created, so a wait is already parked
 * when the first frame runs.
 */
#include "engine/awaitables.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/completion_source.h"
#include "engine/scheduler.h"
#include "engine/time.h"

namespace engine {
namespace {

class AwaitablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TimeDriver::Reset();
    // Real time now moves just when a test advances it, which keeps the real-time delays
    // repeatable.
    TimeDriver::UseManualRealtime();
    Scheduler::Main().BindToCurrentThread();
    Scheduler::Main().Reset();
  }
  void TearDown() override {
    Scheduler::Main().Reset();
    TimeDriver::SetRealtimeSource(nullptr);
    TimeDriver::Reset();
  }
  static void RunFrame(double seconds, double realSeconds = 0) {
    // The clocks move before the phases run, as timed waits are checked against them in the frame
    // phase. Frame time and real time are separate arguments, so a case can let one stand still.
    TimeDriver::AdvanceManualRealtime(realSeconds);
    TimeDriver::BeginFrame(seconds);
    Scheduler::Main().RunFramePhase();
    Scheduler::Main().RunEndOfFramePhase();
  }
  // Frames run until `task` completes (0: it completed at once), or nullopt within `limit`.
  static std::optional<int> FramesUntilDone(const Task<void>& task, double frame, double realPerFrame = 0,
                                            int limit = 40) {
    // Completion is tested before the frame is run, so n is the number of frames already played.
    for (int n = 0; n <= limit; ++n) {
      if (task.IsCompleted()) return n;
      RunFrame(frame, realPerFrame);
    }
    return std::nullopt;
  }
};

TEST_F(AwaitablesTest, DelaysCountTheirOwnKindOfTime) {
  struct Case {
    std::string name;
    TimeKind kind;
    double seconds;
    double timeScale;
    double frame;
    double realPerFrame;
    std::optional<int> frames;
  };
  // At half speed a 0.25 s frame adds 0.125 s, hence eight frames. A 10 s frame enters the scaled
  // clock just in part, so one second takes three of them, while on the unscaled clock the first
  // is enough. The real case gains 0.5 s a frame, even at time scale 0.
  const Case cases[] = {
      {"scaled", TimeKind::Scaled, 1.0, 1, 0.25, 0, 4},
      {"scaled, tenths summing to just under one", TimeKind::Scaled, 1.0, 1, 0.1, 0, 10},
      {"scaled at half speed", TimeKind::Scaled, 1.0, 0.5, 0.25, 0, 8},
      {"scaled while paused", TimeKind::Scaled, 1.0, 0, 0.25, 0, std::nullopt},
      {"scaled through stalled frames", TimeKind::Scaled, 1.0, 1, 10.0, 0, 3},
      {"unscaled while paused", TimeKind::Unscaled, 1.0, 0, 0.25, 0, 4},
      {"unscaled through stalled frames", TimeKind::Unscaled, 1.0, 1, 10.0, 0, 1},
      {"real, frames shorter than wall time", TimeKind::Real, 1.0, 0, 0.1, 0.5, 2},
      {"zero completes at once", TimeKind::Scaled, 0, 1, 0.25, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TimeDriver::Reset();
    Time::SetTimeScale(c.timeScale);
    // Made during a frame, as game code would.
    RunFrame(c.frame);
    const Task<void> delay = Delay(c.seconds, c.kind);
    EXPECT_EQ(FramesUntilDone(delay, c.frame, c.realPerFrame), c.frames);
    // Drops a delay that is still waiting, such as the paused one, before the clocks start over.
    Scheduler::Main().Reset();
  }
}

// The interval counts from the last test, not from the last due time: with 250 ms and 0.1 s
// frames, the due time 0.25 is met at 0.3 and the next, 0.55, at 0.6, so the wait ends in frame 6
// and not in frame 5.
TEST_F(AwaitablesTest, WaitUntilRetestsAtItsInterval) {
  struct Case {
    int intervalMs;
    double timeScale;
    int readyAfterFrame;
    int doneFrame;
    int tests;
  };
  // Frames of 0.1 s of unscaled time.
  const Case cases[] = {
      {0, 1, -1, 0, 1},     // true at once: tested once, no wait
      {0, 1, 3, 4, 5},      // every frame: at once, then frames 1..4
      {250, 1, 3, 6, 3},    // at once, then at 0.3 s and 0.6 s
      {250, 0, 3, 6, 3},    // a paused game still polls
      {1000, 1, 0, 10, 2},  // ten tenths of a second are a second
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.intervalMs << " ms, ready after frame " << c.readyAfterFrame);
    TimeDriver::Reset();
    Time::SetTimeScale(c.timeScale);
    int frame = 0;
    int tests = 0;
    const int readyAfter = c.readyAfterFrame;
    auto condition = [&frame, &tests, readyAfter] {
      ++tests;
      // Ready after frame 3 means true from frame 4 on; with -1 it is already true at frame 0,
      // before a frame has run.
      return frame > readyAfter;
    };
    const Task<void> wait = WaitUntil(condition, c.intervalMs);
    while (!wait.IsCompleted() && frame < 20) {
      ++frame;
      RunFrame(0.1);
    }
    EXPECT_EQ(wait.IsCompleted() ? frame : -1, c.doneFrame);
    EXPECT_EQ(tests, c.tests);
  }
}

TEST_F(AwaitablesTest, WaitUntilPassesOnWhatTheConditionThrows) {
  int calls = 0;
  auto condition = [&calls]() -> bool {
    // The first call is the test made at once, so the throw comes from the second, inside the
    // frame phase, and has to reach the waiter through the task.
    if (++calls == 2) throw std::runtime_error("condition failed");
    return false;
  };
  const Task<void> wait = WaitUntil(condition, 0);
  RunFrame(0.1);
  ASSERT_TRUE(wait.IsFaulted());
  EXPECT_THROW(wait.Result(), std::runtime_error);
}

TEST_F(AwaitablesTest, WhenAllWaitsForEveryTaskAndThrowsTheFirstFailure) {
  enum Outcome { Ok, Fault, Cancel };
  struct Case {
    std::string name;
    std::vector<Outcome> outcomes;
    std::string expected;  // the results joined, or the error
  };
  const Case cases[] = {
      {"all succeed", {Ok, Ok, Ok}, "0 1 2"},
      {"one fails", {Ok, Fault, Ok}, "error 1"},
      {"first failure by position", {Ok, Fault, Fault}, "error 1"},
      {"a fault wins over a cancellation", {Cancel, Ok, Fault}, "error 2"},
      {"cancellation only", {Ok, Cancel, Ok}, "canceled"},
      {"no tasks", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CompletionSource<int>> sources(c.outcomes.size());
    std::vector<Task<int>> tasks;
    for (auto& source : sources) tasks.push_back(source.Task());
    const Task<std::vector<int>> all = WhenAll(std::move(tasks));
    // Finished in reverse order; the result only comes once the last has finished.
    for (std::size_t i = sources.size(); i-- > 0;) {
      // WhenAll is still waiting for task 0, which finishes last, so nothing shows before the
      // final round. With no tasks this loop is skipped and the empty result is there at once.
      EXPECT_FALSE(all.IsCompleted());
      const auto index = static_cast<int>(i);
      if (c.outcomes[i] == Ok) sources[i].SetResult(index);
      if (c.outcomes[i] == Fault)
        sources[i].SetException(std::make_exception_ptr(std::runtime_error("error " + std::to_string(index))));
      if (c.outcomes[i] == Cancel) sources[i].SetCanceled();
    }
    ASSERT_TRUE(all.IsCompleted());
    std::string got;
    try {
      for (const int value : all.Result()) got += (got.empty() ? "" : " ") + std::to_string(value);
    } catch (const OperationCanceled&) {
      got = "canceled";
    } catch (const std::exception& e) {
      got = e.what();
    }
    EXPECT_EQ(got, c.expected);
  }
}

Task<void> FailAfterFrames(int frames) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  throw std::runtime_error("member failed");
}

TEST_F(AwaitablesTest, WhenAllOfVoidTasksAcrossFrames) {
  // The delay decides the end: 0.35 s is passed in frame 4, at 0.4 s, while the other two finish
  // in frame 1.
  const Task<void> all = WhenAll(Delay(0.35, TimeKind::Unscaled), NextFrame(), EndOfFrame());
  EXPECT_EQ(FramesUntilDone(all, 0.1), 4);

  const Task<void> failing = WhenAll(FailAfterFrames(1), Delay(0.5, TimeKind::Unscaled));
  RunFrame(0.1);
  EXPECT_FALSE(failing.IsCompleted());  // the failure waits for the others
  // The 0.5 s delay needs five frames and one has run, so four remain.
  EXPECT_EQ(FramesUntilDone(failing, 0.1), 4);
  EXPECT_TRUE(failing.IsFaulted());
}

Task<void> WaitForNamingTheToken(Task<void> task, std::stop_token token) { co_await WaitFor(std::move(task), token); }
// The body does not name the token, so a stop can reach this await only by way of the coroutine's
// parameter list, unlike the helper above, which hands it to WaitFor.
Task<void> AwaitWithOwnToken(Task<void> task, std::stop_token /*token*/) { co_await std::move(task); }

TEST_F(AwaitablesTest, StopRequestEndsEachKindOfWait) {
  // Stays pending through the whole test, so a stop request is the one thing that can end the
  // waits built on it.
  CompletionSource<void> neverSet;
  struct Case {
    std::string name;
    std::function<Task<void>(std::stop_token)> wait;
  };
  const std::vector<Case> cases = {
      {"next frame", [](std::stop_token t) { return NextFrame(t); }},
      {"end of frame", [](std::stop_token t) { return EndOfFrame(t); }},
      {"scaled delay", [](std::stop_token t) { return Delay(5, TimeKind::Scaled, t); }},
      {"unscaled delay", [](std::stop_token t) { return Delay(5, TimeKind::Unscaled, t); }},
      {"real delay", [](std::stop_token t) { return Delay(5, TimeKind::Real, t); }},
      {"wait until", [](std::stop_token t) { return WaitUntil([] { return false; }, 10, t); }},
      {"when all", [&](std::stop_token t) {
         std::vector<Task<void>> tasks;
         tasks.push_back(neverSet.Task());
         return WhenAll(std::move(tasks), t);
       }},
      {"task, with WaitFor", [&](std::stop_token t) { return WaitForNamingTheToken(neverSet.Task(), t); }},
      {"task, with the coroutine's token", [&](std::stop_token t) { return AwaitWithOwnToken(neverSet.Task(), t); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // Stopped while waiting, and the source gone before the phase looks at it.
      auto source = std::make_unique<std::stop_source>();
      const Task<void> wait = c.wait(source->get_token());
      EXPECT_FALSE(wait.IsCompleted());
      source->request_stop();
      source.reset();
      // The request alone does not finish the task; the cancellation is delivered when the
      // scheduler runs its next phase.
      EXPECT_FALSE(wait.IsCompleted());
      Scheduler::Main().RunFramePhase();
      EXPECT_TRUE(wait.IsCanceled());
      EXPECT_THROW(wait.Result(), OperationCanceled);
    }
    {
      // Stopped before the wait began: ends at once.
      std::stop_source source;
      source.request_stop();
      EXPECT_TRUE(c.wait(source.get_token()).IsCanceled());
    }
    {
      // A source that goes away without a stop request cancels nothing.
      auto source = std::make_unique<std::stop_source>();
      const Task<void> wait = c.wait(source->get_token());
      source.reset();
      RunFrame(0.1);
      // The check asks for no more than this, since the next-frame and end-of-frame waits have
      // completed by now while the 5 s delays have not.
      EXPECT_FALSE(wait.IsCanceled());
    }
    Scheduler::Main().Reset();
  }
}

}  // namespace
}  // namespace engine
