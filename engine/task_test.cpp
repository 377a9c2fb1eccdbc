/*
 * Checks the task type from start to end: eager start, delivery of results, errors and
 * cancellation, chained awaits, copying against moving of results, and dropped handles. Most tests
 * hold a coroutine suspended on a CompletionSource and then set that source on the main thread, so
 * the waiting coroutines run inside the set call and the outcome can be read on the next line. The
 * small coroutines between the tests are the awaiters and producers under observation.
 */
#include "engine/task.h"

#include <gtest/gtest.h>

#include "engine/scheduler_fixture.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/awaitables.h"
#include "engine/completion_source.h"
#include "engine/scheduler.h"
#include "engine/time.h"

namespace engine {
namespace {

class TaskTest : public plumtest::SchedulerFixture {};

// The trace shows how far the body has run: "start" before the await, "resumed" after it.
Task<int> AddOne(std::vector<std::string>* trace, Task<int> input) {
  trace->push_back("start");
  const int value = co_await std::move(input);
  trace->push_back("resumed");
  co_return value + 1;
}

TEST_F(TaskTest, RunsEagerlyUpToTheFirstSuspension) {
  CompletionSource<int> source;
  std::vector<std::string> trace;
  Task<int> task = AddOne(&trace, source.Task());
  EXPECT_EQ(trace, std::vector<std::string>{"start"});
  EXPECT_FALSE(task.IsCompleted());
  // Result() does not block: on a running task it throws logic_error.
  EXPECT_THROW(task.Result(), std::logic_error);

  source.SetResult(41);
  // Set on the main thread: the waiter goes on at once.
  EXPECT_EQ(trace, (std::vector<std::string>{"start", "resumed"}));
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_FALSE(task.IsFaulted());
  EXPECT_EQ(task.Result(), 42);
}

// Turns each kind of outcome into text. OperationCanceled is caught ahead of std::exception, so a
// cancellation cannot be reported as an error.
Task<std::string> Describe(Task<int> input) {
  try {
    const int value = co_await std::move(input);
    co_return "value " + std::to_string(value);
  } catch (const OperationCanceled&) {
    co_return "canceled";
  } catch (const std::exception& e) {
    co_return std::string("error ") + e.what();
  }
}

TEST_F(TaskTest, DeliversTheOutcomeToTheAwaiter) {
  enum class Outcome { Value, Error, Canceled };
  struct Case {
    Outcome outcome;
    bool beforeAwait;
    std::string expected;
  };
  const Case cases[] = {
      {Outcome::Value, false, "value 3"},     {Outcome::Value, true, "value 3"},
      {Outcome::Error, false, "error boom"},  {Outcome::Error, true, "error boom"},
      {Outcome::Canceled, false, "canceled"}, {Outcome::Canceled, true, "canceled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected + (c.beforeAwait ? " (set before the await)" : " (set while awaited)"));
    CompletionSource<int> source;
    auto finish = [&] {
      if (c.outcome == Outcome::Value) source.SetResult(3);
      if (c.outcome == Outcome::Error) source.SetException(std::make_exception_ptr(std::runtime_error("boom")));
      if (c.outcome == Outcome::Canceled) source.SetCanceled();
    };
    // With the source already set, await_ready finds the task done and Describe runs through
    // without suspending.
    if (c.beforeAwait) finish();
    // A second handle to the same outcome, because the one given to Describe is emptied by its
    // await.
    Task<int> input = source.Task();
    Task<std::string> described = Describe(source.Task());
    if (!c.beforeAwait) finish();
    ASSERT_TRUE(described.IsCompleted());
    EXPECT_EQ(described.Result(), c.expected);
    EXPECT_EQ(input.IsFaulted(), c.outcome == Outcome::Error);
    EXPECT_EQ(input.IsCanceled(), c.outcome == Outcome::Canceled);
    EXPECT_EQ(input.Exception() != nullptr, c.outcome != Outcome::Value);
  }
}

Task<void> ThrowAtOnce() {
  throw std::runtime_error("before any suspension");
  // Never reached, but it makes the function a coroutine, so the exception is stored in the task
  // instead of escaping to the caller.
  co_return;
}

TEST_F(TaskTest, CompletedTasksAnswerSynchronously) {
  EXPECT_EQ(Task<int>::FromResult(7).Result(), 7);
  EXPECT_NO_THROW(Task<void>::CompletedTask().Result());

  const Task<int> failed = Task<int>::FromException(std::make_exception_ptr(std::runtime_error("bad")));
  EXPECT_TRUE(failed.IsCompleted());
  EXPECT_TRUE(failed.IsFaulted());
  EXPECT_THROW(failed.Result(), std::runtime_error);

  const Task<void> thrown = ThrowAtOnce();
  EXPECT_TRUE(thrown.IsFaulted());
  EXPECT_THROW(thrown.Result(), std::runtime_error);

  // A default-constructed handle has no shared state; the queries answer false instead of failing.
  const Task<int> empty;
  EXPECT_FALSE(empty.IsValid());
  EXPECT_FALSE(empty.IsCompleted());
}

// Each level above depth 0 adds one, so depth 5 over a leaf of 10 gives 15. An exception from the
// leaf skips the additions and passes through every level.
Task<int> Chain(int depth, Task<int> leaf) {
  if (depth == 0) co_return co_await std::move(leaf);
  const int inner = co_await Chain(depth - 1, std::move(leaf));
  co_return inner + 1;
}

TEST_F(TaskTest, ChainedAwaitsPassResultsAndExceptionsUp) {
  for (const bool fail : {false, true}) {
    CompletionSource<int> source;
    Task<int> top = Chain(5, source.Task());
    EXPECT_FALSE(top.IsCompleted());
    if (fail) {
      source.SetException(std::make_exception_ptr(std::runtime_error("leaf failed")));
      ASSERT_TRUE(top.IsFaulted());
      EXPECT_THROW(top.Result(), std::runtime_error);
    } else {
      source.SetResult(10);
      EXPECT_EQ(top.Result(), 15);
    }
  }
}

Task<int> PlusOne(Task<int> inner) { co_return co_await std::move(inner) + 1; }

TEST_F(TaskTest, DeepChainsOfAwaitsResumeWithoutGrowingTheStack) {
  // Each task awaits the one before; finishing the first resumes them all, one after another.
  constexpr int kDepth = 50000;
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "exception" : "value");
    CompletionSource<int> source;
    Task<int> top = source.Task();
    // Each call runs at once up to its await, so the loop leaves 50000 suspended frames, each
    // waiting on the one before. When a frame finishes, FinishAndTransfer jumps to its sole waiter
    // instead of calling it, which keeps the stack flat; nested resumes would go one level deeper
    // for each task.
    for (int i = 0; i < kDepth; ++i) top = PlusOne(std::move(top));
    if (fail) {
      // The exception is rethrown in each frame's await_resume and caught again by its promise,
      // all the way up to `top`.
      source.SetException(std::make_exception_ptr(std::runtime_error("deep failure")));
      EXPECT_THROW(top.Result(), std::runtime_error);
    } else {
      source.SetResult(0);
      EXPECT_EQ(top.Result(), kDepth);
    }
  }
}

Task<std::unique_ptr<int>> MakeBox(Task<int> input) {
  const int value = co_await std::move(input);
  co_return std::make_unique<int>(value);
}

Task<int> Unbox(Task<std::unique_ptr<int>> box) {
  // A unique_ptr cannot be copied, so WaitFor picks the Move handover here; awaiting the task as
  // an lvalue would not compile.
  std::unique_ptr<int> value = co_await std::move(box);
  co_return *value * 2;
}

TEST_F(TaskTest, MoveOnlyResultsAreMovedToTheAwaiter) {
  CompletionSource<int> source;
  Task<int> doubled = Unbox(MakeBox(source.Task()));
  source.SetResult(21);
  EXPECT_EQ(doubled.Result(), 42);
}

// Counts its copies, so a test sees whether a result was copied or moved to its awaiter.
struct Rows {
  Rows() = default;
  explicit Rows(std::shared_ptr<int> copies) : copies(std::move(copies)) {}
  // The counter is shared by all copies, so it sees the copies made inside the coroutines too.
  // Copying dereferences it, so the source must have been built with a counter and not moved from.
  Rows(const Rows& other) : copies(other.copies), count(other.count) { ++*copies; }
  Rows(Rows&&) noexcept = default;
  Rows& operator=(const Rows& other) {
    copies = other.copies;
    count = other.count;
    ++*copies;
    return *this;
  }
  Rows& operator=(Rows&&) noexcept = default;
  std::shared_ptr<int> copies;
  int count = 0;
};

Task<Rows> ReadRows(Task<Rows> input) {
  Rows rows = co_await std::move(input);
  ++rows.count;
  // Returning a local by name treats it as an rvalue, so it is moved into the task's state and
  // adds nothing to the count.
  co_return rows;
}

Task<Rows> ProduceRows(Task<int> gate, std::shared_ptr<int> copies) {
  Rows rows(std::move(copies));
  rows.count = co_await std::move(gate);
  co_return rows;
}

// Awaiting an lvalue copies the result and leaves the task usable, hence the second await. The
// caller must keep `input` alive until this coroutine ends.
Task<int> ReadTwice(const Task<Rows>& input) {
  const Rows first = co_await input;
  const Rows second = co_await input;
  co_return first.count + second.count;
}

TEST_F(TaskTest, AnAwaitedTemporaryHandsItsResultOverWithoutACopyAndASharedOneStaysReadable) {
  auto copies = std::make_shared<int>(0);
  CompletionSource<int> gate;
  Task<Rows> read = ReadRows(ProduceRows(gate.Task(), copies));
  // The producer's frame is destroyed and its share of the state released before ReadRows resumes,
  // so the awaiter holds the last share and moves the result out. The count goes from 0 to 1 in
  // ReadRows.
  gate.SetResult(0);
  ASSERT_TRUE(read.IsCompleted());
  EXPECT_EQ(read.Result().count, 1);
  EXPECT_EQ(*copies, 0);

  // Awaited twice by reference, and once by a consumer while the other handle still shares it.
  CompletionSource<Rows> source;
  Task<Rows> shared = source.Task();
  Task<int> twice = ReadTwice(shared);
  CompletionSource<Rows> second;
  Task<Rows> other = second.Task();
  // `other` still shares this outcome, so the consumer gets a copy: it raises its own count to 1
  // while `other` keeps reading 0.
  Task<Rows> consumer = ReadRows(second.Task());
  source.SetResult(Rows(copies));
  second.SetResult(Rows(copies));
  EXPECT_EQ(twice.Result(), 0);
  EXPECT_EQ(shared.Result().count, 0);
  EXPECT_EQ(consumer.Result().count, 1);
  EXPECT_TRUE(other.IsValid());
  EXPECT_EQ(other.Result().count, 0);
}

// The counter is taken by value so that the frame owns a reference, which lets the test see when
// the frame is gone.
Task<void> CountAfterFrames(int frames, std::shared_ptr<int> counter) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  ++*counter;
}

TEST_F(TaskTest, ADroppedTaskRunsToItsEndAndFreesItsFrame) {
  auto counter = std::make_shared<int>(0);
  // The cast drops the [[nodiscard]] handle on purpose; the coroutine runs on without it.
  static_cast<void>(CountAfterFrames(3, counter));
  // The frame holds the only other reference; it goes once the coroutine ends.
  EXPECT_EQ(counter.use_count(), 2);
  // Each turn ends one NextFrame wait, so the third lets the loop finish and the counter rise to
  // 1.
  for (int i = 0; i < 3; ++i) {
    TimeDriver::BeginFrame(0.1);
    Scheduler::Main().RunFramePhase();
  }
  EXPECT_EQ(*counter, 1);
  EXPECT_EQ(counter.use_count(), 1);
  EXPECT_EQ(Scheduler::Main().PendingCount(), 0u);
}

}  // namespace
}  // namespace engine
