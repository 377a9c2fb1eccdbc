/*
 * Runs routines under a hand-driven scheduler and checks how they end: by StopAll, by the host's
 * destruction, by an exception of their own or by a stop that competes with a task's result. Small
 * coroutines serve as the routines, some reporting through pointers to the tests' local variables.
 * A captured log tells a quiet stop from a logged failure.
 */
#include "engine/routine_host.h"

#include <gtest/gtest.h>

#include "engine/scheduler_fixture.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>

#include "engine/awaitables.h"
#include "engine/completion_source.h"
#include "engine/log_capture.h"
#include "engine/scheduler.h"
#include "engine/task.h"
#include "engine/time.h"

namespace engine {
namespace {

class RoutineHostTest : public plumtest::SchedulerFixture {
 protected:
  // The frame phase must come before the end-of-frame phase: a Ticker needs both, in this order,
  // to count one tick per call.
  static void RunFrame() {
    TimeDriver::BeginFrame(0.1);
    Scheduler::Main().RunFramePhase();
    Scheduler::Main().RunEndOfFramePhase();
  }
  LogCapture log_;
};

// Counts frames until stopped; each tick waits a frame and then the end of that frame.
Task<void> Ticker(std::stop_token token, int* ticks) {
  // No exit condition: only the OperationCanceled thrown by a stopped wait leaves the loop.
  for (;;) {
    co_await NextFrame(token);
    co_await EndOfFrame(token);
    ++*ticks;
  }
}

Task<void> FailAfterAFrame(std::stop_token token) {
  co_await NextFrame(token);
  throw std::runtime_error("routine broke");
}

TEST_F(RoutineHostTest, StopAllEndsRoutinesQuietlyAtTheirNextWait) {
  RoutineHost host;
  int ticks = 0;
  // The lambda is not a coroutine itself; the token and pointer go into Ticker's parameters, which
  // its own frame keeps.
  host.Start([&ticks](std::stop_token token) { return Ticker(std::move(token), &ticks); });
  EXPECT_TRUE(host.HasRunning());
  RunFrame();
  RunFrame();
  EXPECT_EQ(ticks, 2);

  // Stopped during Update, while waiting for the next frame: never ticks again.
  TimeDriver::BeginFrame(0.1);
  host.StopAll();
  Scheduler::Main().RunFramePhase();
  Scheduler::Main().RunEndOfFramePhase();
  EXPECT_FALSE(host.HasRunning());
  RunFrame();
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(log_.Count(LogType::Exception), 0u);

  // Stopped while waiting for the end of the frame: that phase ends it instead of resuming it.
  host.Start([&ticks](std::stop_token token) { return Ticker(std::move(token), &ticks); });
  // The frame is played by hand, because RunFrame leaves no gap between the phases for a stop.
  TimeDriver::BeginFrame(0.1);
  Scheduler::Main().RunFramePhase();
  host.StopAll();
  Scheduler::Main().RunEndOfFramePhase();
  EXPECT_FALSE(host.HasRunning());
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(Scheduler::Main().PendingCount(), 0u);
}

TEST_F(RoutineHostTest, DestroyingTheHostStopsItsRoutines) {
  int ticks = 0;
  {
    // The closing brace calls StopAll through the destructor; had the ticker lived on, the two
    // later frames would bring ticks to 3.
    RoutineHost host;
    host.Start([&ticks](std::stop_token token) { return Ticker(std::move(token), &ticks); });
    RunFrame();
  }
  RunFrame();
  RunFrame();
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(Scheduler::Main().PendingCount(), 0u);
  EXPECT_EQ(log_.Count(LogType::Exception), 0u);
}

TEST_F(RoutineHostTest, ARoutineFailureIsLoggedAndOthersRunOn) {
  RoutineHost host;
  int ticks = 0;
  host.Start([](std::stop_token token) { return FailAfterAFrame(std::move(token)); });
  host.Start([&ticks](std::stop_token token) { return Ticker(std::move(token), &ticks); });
  RunFrame();
  EXPECT_TRUE(log_.Contains(LogType::Exception, "routine broke"));
  // The ticker alone keeps this true, as the failed routine was marked done when its exception
  // left Run.
  EXPECT_TRUE(host.HasRunning());
  RunFrame();
  EXPECT_EQ(ticks, 2);
}

// A routine body that awaits a task without naming its token; the await takes it anyway.
Task<void> AwaitValue(Task<int> input, std::string* seen, std::stop_token /*token*/) {
  // The catch lets the routine end normally, with the outcome left in seen.
  try {
    const int value = co_await std::move(input);
    *seen = "value " + std::to_string(value);
  } catch (const OperationCanceled&) {
    *seen = "canceled";
  }
}

TEST_F(RoutineHostTest, AStopBeforeTheTaskIsDeliveredAlwaysWins) {
  auto onWorker = [](CompletionSource<int> source) {
    // Joined at once, so the result is set before the helper returns and the order of result and
    // stop is fixed.
    std::thread worker([source]() mutable { source.SetResult(1); });
    worker.join();
  };
  struct Case {
    const char* name;
    // An empty function means that the case has nothing to do at that point.
    std::function<void(CompletionSource<int>&)> beforeStop, afterStop;
  };
  const Case cases[] = {
      {"completed on the main thread after the stop", {}, [](auto& source) { source.SetResult(1); }},
      {"completed on a worker after the stop", {}, onWorker},
      {"completed on a worker, delivered after the stop", onWorker, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RoutineHost host;
    CompletionSource<int> source;
    std::string seen;
    host.Start([&source, &seen](std::stop_token token) { return AwaitValue(source.Task(), &seen, std::move(token)); });
    RunFrame();
    if (c.beforeStop) c.beforeStop(source);
    host.StopAll();
    // Resumed by the stop itself, not by a later phase.
    EXPECT_EQ(seen, "canceled");
    EXPECT_FALSE(host.HasRunning());
    // A result that comes after the stop must change neither seen nor the pending count.
    if (c.afterStop) c.afterStop(source);
    RunFrame();
    EXPECT_EQ(seen, "canceled");
    EXPECT_EQ(Scheduler::Main().PendingCount(), 0u);
  }
}

}  // namespace
}  // namespace engine
