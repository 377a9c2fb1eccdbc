/*
 * Spawns tasks that succeed, fail or cancel, either at once or after some frames, and checks what
 * is logged. Frames are driven by hand through TimeDriver and Scheduler.
 */
#include "engine/spawn.h"

#include <gtest/gtest.h>

#include "engine/scheduler_fixture.h"

#include <stdexcept>
#include <string>

#include "engine/awaitables.h"
#include "engine/log_capture.h"
#include "engine/scheduler.h"
#include "engine/time.h"

namespace engine {
namespace {

class SpawnTest : public plumtest::SchedulerFixture {};

enum class End { Succeed, Fail, Cancel };

// With 0 frames it never suspends, which exercises Spawn's path for completed tasks; 2 frames
// needs the watcher. `finished` is set before throwing, so it shows the body got that far whatever
// the ending.
Task<void> EndAfter(int frames, End end, bool* finished) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  *finished = true;
  if (end == End::Fail) throw std::runtime_error("disk full");
  if (end == End::Cancel) throw OperationCanceled();
}

TEST_F(SpawnTest, LogsAFailureNamingTheTaskAndNothingElse) {
  struct Case {
    int frames;
    End end;
    bool logged;
  };
  const Case cases[] = {
      {0, End::Fail, true},      {2, End::Fail, true},      {0, End::Succeed, false},
      {2, End::Succeed, false},  {0, End::Cancel, false},   {2, End::Cancel, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "after " << c.frames << " frames, end " << static_cast<int>(c.end));
    LogCapture log;
    bool finished = false;
    // Dropped by the caller: the task must still run to its end.
    Spawn(EndAfter(c.frames, c.end, &finished), "Saving the game");
    // One turn for each NextFrame the task awaits.
    for (int i = 0; i < c.frames; ++i) {
      TimeDriver::BeginFrame(0.1);
      Scheduler::Main().RunFramePhase();
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(log.Contains(LogType::Exception, "Saving the game failed: disk full"), c.logged);
    // Also catches a failure logged twice, or a cancellation logged under other words.
    EXPECT_EQ(log.Count(LogType::Exception), c.logged ? 1u : 0u);
    // Nothing may be left waiting in the scheduler.
    EXPECT_EQ(Scheduler::Main().PendingCount(), 0u);
  }
}

}  // namespace
}  // namespace engine
