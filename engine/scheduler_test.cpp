/*
 * Drives the scheduler by hand, one frame at a time, and checks when, in what order and on which
 * thread posted work and suspended coroutines go on. The helper coroutines write to a trace as
 * they resume, or set a flag when their locals die, so a test can compare a whole sequence or see
 * that a frame was destroyed. The scheduler and the clock are shared by the process; the fixture
 * resets both around each test, so frame numbers start afresh.
 */
#include "engine/scheduler.h"

#include <gtest/gtest.h>

#include "engine/scheduler_fixture.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/awaitables.h"
#include "engine/completion_source.h"
#include "engine/log_capture.h"
#include "engine/time.h"

namespace engine {
namespace {

class SchedulerTest : public plumtest::SchedulerFixture {
 protected:
  // The part of the frame loop that concerns the scheduler; `update` stands for Update.
  static void RunFrame(const std::function<void()>& update = {}) {
    // Advances the frame count first: a next-frame wait made in `update` belongs to this frame and
    // sits out the phase below, while an end-of-frame wait made there still resumes in this frame.
    TimeDriver::BeginFrame(0.1);
    if (update) update();
    Scheduler::Main().RunFramePhase();
    Scheduler::Main().RunEndOfFramePhase();
  }
};

TEST_F(SchedulerTest, PostedWorkRunsInOrderInTheNextFramePhase) {
  LogCapture capture;
  std::vector<std::string> trace;
  Scheduler::Main().Post([&] { trace.push_back("first"); });
  // Sits between two working items to show that a throw is logged and the rest of the queue still
  // runs.
  Scheduler::Main().Post([] { throw std::runtime_error("posted work failed"); });
  Scheduler::Main().Post([&] {
    trace.push_back("second");
    // Posted while the phase runs: waits for the next one.
    Scheduler::Main().Post([&] { trace.push_back("later"); });
  });
  EXPECT_TRUE(trace.empty());
  Scheduler::Main().RunFramePhase();
  EXPECT_EQ(trace, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(capture.Contains(LogType::Exception, "posted work failed"));
  // No new frame is begun here: posted work waits for a phase, not for a higher frame count.
  Scheduler::Main().RunFramePhase();
  EXPECT_EQ(trace, (std::vector<std::string>{"first", "second", "later"}));
}

TEST_F(SchedulerTest, WorkPostedFromAnotherThreadRunsOnTheMainThread) {
  std::thread::id ranOn;
  std::thread worker([&] { Scheduler::Main().Post([&] { ranOn = std::this_thread::get_id(); }); });
  worker.join();
  // A default id stands for no thread, so this shows that the worker only queued the work. The
  // join above makes the read free of a race.
  EXPECT_EQ(ranOn, std::thread::id());
  Scheduler::Main().RunFramePhase();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

using Trace = std::vector<std::string>;

void Note(Trace* trace, const std::string& what) {
  trace->push_back(std::to_string(Time::FrameCount()) + " " + what);
}

Task<void> NextThenEnd(Trace* trace) {
  co_await NextFrame();
  Note(trace, "A next");
  co_await EndOfFrame();
  Note(trace, "A end");
  co_await NextFrame();
  Note(trace, "A next again");
}

Task<void> EndTwice(Trace* trace) {
  co_await EndOfFrame();
  Note(trace, "B end");
  co_await EndOfFrame();
  Note(trace, "B end again");
}

Task<void> NextTwice(Trace* trace) {
  co_await NextFrame();
  Note(trace, "C next");
  co_await NextFrame();
  Note(trace, "C next again");
}

TEST_F(SchedulerTest, NextFrameAndEndOfFrameFollowTheFrameLoop) {
  Trace trace;
  Task<void> a, b, c;
  // All three run up to their first wait inside frame 1. B's second end-of-frame wait is made at
  // the end of frame 1, before A's in frame 2, so B goes first there. C makes its second
  // next-frame wait in the frame phase of 2 and A only at its end, so C leads in frame 3.
  RunFrame([&] {
    a = NextThenEnd(&trace);
    b = EndTwice(&trace);
    c = NextTwice(&trace);
  });
  for (int i = 0; i < 3; ++i) RunFrame();
  // A wait made inside a phase never resumes in that same phase; waits resume in the order made.
  const Trace expected = {"1 B end", "2 A next", "2 C next", "2 B end again", "2 A end", "3 C next again",
                          "3 A next again"};
  EXPECT_EQ(trace, expected);
  EXPECT_TRUE(a.IsCompleted() && b.IsCompleted() && c.IsCompleted());
  EXPECT_EQ(Scheduler::Main().PendingCount(), 0u);
}

// Marks its flag when destroyed, to show a coroutine's locals were released.
struct Sentinel {
  bool* destroyed;
  ~Sentinel() { *destroyed = true; }
};

Task<void> ParkedOn(Task<void> wait, bool* destroyed) {
  Sentinel sentinel{destroyed};
  co_await std::move(wait);
}

Task<void> Parent(Task<void> child, bool* destroyed) {
  Sentinel sentinel{destroyed};
  co_await std::move(child);
}

TEST_F(SchedulerTest, ResetDestroysEveryWaitingCoroutine) {
  CompletionSource<void> neverSet;
  struct Case {
    std::string name;
    std::function<Task<void>()> wait;
  };
  const std::vector<Case> cases = {
      {"next frame", [] { return NextFrame(); }},
      {"end of frame", [] { return EndOfFrame(); }},
      {"delay", [] { return Delay(5, TimeKind::Real); }},
      {"poll", [] { return WaitUntil([] { return false; }, 100); }},
      {"completion source", [&] { return neverSet.Task(); }},
  };
  // Flags on the heap: std::vector<bool> has no addressable elements.
  std::vector<std::unique_ptr<bool>> childFlags, parentFlags;
  std::vector<Task<void>> parents;
  for (const auto& c : cases) {
    childFlags.push_back(std::make_unique<bool>(false));
    parentFlags.push_back(std::make_unique<bool>(false));
    // Two coroutines deep: only the inner one waits on the case's awaitable, so the parent's flag
    // shows that destruction travels up the chain. The heap flags also keep their addresses while
    // the vectors grow.
    parents.push_back(Parent(ParkedOn(c.wait(), childFlags.back().get()), parentFlags.back().get()));
  }
  EXPECT_GT(Scheduler::Main().PendingCount(), 0u);
  Scheduler::Main().Reset();
  EXPECT_EQ(Scheduler::Main().PendingCount(), 0u);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_TRUE(*childFlags[i]);
    EXPECT_TRUE(*parentFlags[i]);
    EXPECT_FALSE(parents[i].IsCompleted());
  }
  // Nothing is resumed later either.
  RunFrame();
  for (const auto& parent : parents) EXPECT_FALSE(parent.IsCompleted());
}

TEST_F(SchedulerTest, ResetDropsResumptionsPostedFromOtherThreads) {
  CompletionSource<void> source;
  bool destroyed = false;
  Task<void> waiter = ParkedOn(source.Task(), &destroyed);
  // The copied source completes the wait made from the original. Off the main thread this only
  // posts the resumption, and the join makes sure it is queued before Reset drops it.
  std::thread worker([source]() mutable { source.SetResult(); });
  worker.join();
  Scheduler::Main().Reset();
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(waiter.IsCompleted());
}

// Its awaits take the token it is given.
Task<void> NoteCancel(Task<void> inner, Trace* trace, std::string name, std::stop_token /*token*/) {
  try {
    co_await std::move(inner);
  } catch (const OperationCanceled&) {
    trace->push_back(name);
    // Passing the exception on is what cancels the next level out; swallowed here, the outer waits
    // would end normally and leave no trace.
    throw;
  }
}

TEST_F(SchedulerTest, AStopResumesTheInnermostWaitFirst) {
  std::stop_source source;
  Trace trace;
  const auto token = source.get_token();
  // Arguments are evaluated before the call that takes them, so the innermost wait begins first.
  // One token covers every level, so a single stop claims them all, and the order in which they
  // began decides who resumes first.
  const Task<void> outer =
      NoteCancel(NoteCancel(NoteCancel(NextFrame(token), &trace, "inner", token), &trace, "middle", token), &trace,
                 "outer", token);
  source.request_stop();
  EXPECT_TRUE(trace.empty());  // taken over at once, resumed by the next cancellation run
  Scheduler::Main().RunCancellations();
  EXPECT_EQ(trace, (Trace{"inner", "middle", "outer"}));
  EXPECT_TRUE(outer.IsCanceled());
}

TEST_F(SchedulerTest, WaitsAddedFromAnotherThreadWhileFramesAdvance) {
  constexpr int kWaits = 50;
  std::vector<Task<void>> waits;
  std::thread worker([&waits] {
    for (int i = 0; i < kWaits; ++i) waits.push_back(NextFrame());
  });
  // Only the frame count moves while the worker registers waits; no phase runs, so nothing resumes
  // before the join and `waits` has one writer.
  for (int i = 0; i < kWaits; ++i) TimeDriver::BeginFrame(0.1);
  worker.join();
  // Begins one more frame, so even a wait registered at the last count above is now due.
  RunFrame();
  for (const auto& wait : waits) EXPECT_TRUE(wait.IsCompleted());
}

}  // namespace
}  // namespace engine
