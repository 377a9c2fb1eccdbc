/*
 * Checks that a CompletionSource accepts one outcome, resumes its waiters on the main thread and
 * destroys them when it is dropped unset. The fixture makes the test's thread the scheduler's main
 * thread, so an outcome set by a worker reaches its waiters only once the test calls
 * RunFramePhase. The helper coroutines report through pointers to the test's locals, which must
 * outlive them.
 */
#include "engine/completion_source.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/scheduler.h"

namespace engine {
namespace {

class CompletionSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scheduler::Main().BindToCurrentThread();
    Scheduler::Main().Reset();
  }
  void TearDown() override { Scheduler::Main().Reset(); }
};

enum class Set { Result, Exception, Canceled };

bool Apply(CompletionSource<int>& source, Set set, int value) {
  switch (set) {
    case Set::Result: return source.SetResult(value);
    case Set::Exception: return source.SetException(std::make_exception_ptr(std::runtime_error("failed")));
    case Set::Canceled: return source.SetCanceled();
  }
  return false;
}

TEST_F(CompletionSourceTest, OnlyTheFirstOutcomeCounts) {
  const Set all[] = {Set::Result, Set::Exception, Set::Canceled};
  for (const Set first : all) {
    // Covers all nine ordered pairs, the same outcome twice included.
    for (const Set second : all) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(first) << " then " << static_cast<int>(second));
      CompletionSource<int> source;
      const Task<int> task = source.Task();
      EXPECT_TRUE(Apply(source, first, 1));
      EXPECT_FALSE(Apply(source, second, 2));
      EXPECT_EQ(task.IsFaulted(), first == Set::Exception);
      EXPECT_EQ(task.IsCanceled(), first == Set::Canceled);
      // The other two outcomes store no value, so Result() is read only here.
      if (first == Set::Result) {
        EXPECT_EQ(task.Result(), 1);
      }
    }
  }
}

// The value starts at 0, which no test sets as a result, so 0 means the waiter has not gone on.
struct Resumption {
  int value = 0;
  std::thread::id thread;
};

Task<void> AwaitAndNote(Task<int> input, Resumption* out) {
  out->value = co_await std::move(input);
  out->thread = std::this_thread::get_id();
}

TEST_F(CompletionSourceTest, SetOnAnotherThreadResumesOnTheMainThread) {
  CompletionSource<int> source;
  Resumption first, second;
  const Task<void> a = AwaitAndNote(source.Task(), &first);
  const Task<void> b = AwaitAndNote(source.Task(), &second);
  // The worker's copy shares the producer with source. The join makes the checks below free of
  // races.
  std::thread worker([source]() mutable { source.SetResult(5); });
  worker.join();
  // Nothing ran on the worker: the waiters go on in the next frame phase.
  EXPECT_FALSE(a.IsCompleted());
  EXPECT_EQ(first.value, 0);
  Scheduler::Main().RunFramePhase();
  ASSERT_TRUE(a.IsCompleted() && b.IsCompleted());
  EXPECT_EQ(first.value, 5);
  EXPECT_EQ(second.value, 5);
  EXPECT_EQ(first.thread, std::this_thread::get_id());
  EXPECT_EQ(second.thread, std::this_thread::get_id());
}

TEST_F(CompletionSourceTest, RacingSettersLeaveOneWinner) {
  CompletionSource<int> source;
  Resumption seen;
  const Task<void> waiter = AwaitAndNote(source.Task(), &seen);
  std::atomic<int> wins{0};
  std::vector<std::thread> workers;
  // Each worker offers its own number, 1 to 8. Which one wins varies from run to run, so the
  // waiter's value is compared with the task's result and not with a constant.
  for (int i = 1; i <= 8; ++i)
    workers.emplace_back([source, i, &wins]() mutable { wins += source.SetResult(i) ? 1 : 0; });
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(wins.load(), 1);
  Scheduler::Main().RunFramePhase();
  ASSERT_TRUE(waiter.IsCompleted());
  EXPECT_EQ(seen.value, source.Task().Result());
}

struct Sentinel {
  bool* destroyed;
  ~Sentinel() { *destroyed = true; }
};

// The sentinel lives in the coroutine's frame, so its destructor shows that the frame itself was
// destroyed.
Task<void> AwaitWithSentinel(Task<void> input, bool* destroyed) {
  Sentinel sentinel{destroyed};
  co_await std::move(input);
}

TEST_F(CompletionSourceTest, DroppedUnsetItsWaitersAreDestroyedNotLeaked) {
  bool destroyed = false;
  Task<void> waiter;
  {
    // This is the only source, so the end of the block drops the last producer and abandons the
    // task.
    CompletionSource<void> source;
    waiter = AwaitWithSentinel(source.Task(), &destroyed);
  }
  Scheduler::Main().RunFramePhase();
  EXPECT_TRUE(destroyed);
  // The waiter was destroyed in mid-await and never reached its end, so its own task stays
  // unfinished.
  EXPECT_FALSE(waiter.IsCompleted());
}

}  // namespace
}  // namespace engine
