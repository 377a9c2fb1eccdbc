/*
 * Checks the repeating stopwatch against simulated time: the tests start it through Timer, step
 * the harness, and compare the moments or frame numbers that the callback recorded. They cover
 * pausing, several firings in one frame, stopping from inside the callback, restarting, misuse,
 * and a dropped handle.
 */
#include "foundation/stop_watch.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/log_capture.h"
#include "engine/scene_manager.h"
#include "engine/test_harness.h"
#include "engine/time.h"
#include "foundation/timer.h"

namespace KorvixGames {
namespace {

// A firing is seen at the end of the first frame at or after its time.
constexpr double kFrame = 1.0 / 60;

// The size check returns from this helper on a mismatch, so the loop never indexes past the
// shorter list.
void ExpectFiredAt(const std::vector<double>& fired, const std::vector<double>& expected) {
  ASSERT_EQ(fired.size(), expected.size());
  for (std::size_t i = 0; i < fired.size(); ++i) {
    EXPECT_GE(fired[i], expected[i] - 1e-4) << i;
    EXPECT_LE(fired[i], expected[i] + kFrame + 1e-4) << i;
  }
}

TEST(StopWatchTest, FiresOnAScheduleAnchoredToItsStartAndPausesShiftIt) {
  for (const bool pause : {false, true}) {
    engine::TestHarness harness;
    std::vector<double> fired;
    auto watch = Timer::RunWithDelay(0.5f, [&] { fired.push_back(engine::Time::TimeSinceStart()); }, 3);
    EXPECT_TRUE(watch->IsActive());
    harness.StepSeconds(0.7);
    if (pause) {
      watch->SetPaused(true);
      harness.StepSeconds(2);
      EXPECT_EQ(fired.size(), 1u);
      watch->SetPaused(false);
    }
    harness.StepSeconds(4);
    // The pause adds its 2 s to every later firing: the second moves from 2 * 0.5 = 1.0 to 3.0 and
    // the third from 1.5 to 3.5, while the first, already past at 0.7, stays at 0.5.
    ExpectFiredAt(fired, pause ? std::vector<double>{0.5, 3.0, 3.5} : std::vector<double>{0.5, 1.0, 1.5});
    EXPECT_FALSE(watch->IsActive());
    EXPECT_EQ(watch->CurrentRepetition(), 3);
  }
}

TEST(StopWatchTest, LongFramesFireSeveralTimesAndAStopInTheCallbackEndsThemAtOnce) {
  engine::TestHarness harness({.frameTime = 1.0 / 3.0});
  std::vector<std::int64_t> frames;
  auto record = [&] { frames.push_back(engine::Time::FrameCount()); };
  auto five = Timer::RunWithDelay(0.1f, record, 5);
  harness.Step(3);
  // One frame is a third of a second, so 0.1, 0.2 and 0.3 fall into frame 1, and 0.4 and 0.5 into
  // frame 2.
  EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 1, 1, 2, 2}));

  frames.clear();
  // Declared before the run because the callback captures it by reference; it is assigned by the
  // time a later frame first fires.
  std::shared_ptr<StopWatch> endless;
  endless = Timer::RunWithDelay(
      0.1f,
      [&] {
        record();
        // A third firing was due in the same frame; stopping at the second drops it.
        if (frames.size() == 2) endless->Stop();
      },
      -1);
  EXPECT_TRUE(endless->InfiniteRepetitions());
  harness.Step(3);
  EXPECT_EQ(frames.size(), 2u);
  EXPECT_FALSE(endless->IsActive());

  // Started again, it runs a new schedule from that moment.
  frames.clear();
  endless->Start();
  harness.Step(1);
  EXPECT_EQ(frames.size(), 2u);
}

TEST(StopWatchTest, MisuseOnlyLogsAndZeroRepetitionsNeverFire) {
  engine::TestHarness harness;
  engine::LogCapture log;
  int fired = 0;
  auto watch = Timer::RunWithDelay(0.1f, [&] { ++fired; }, 0);
  watch->Start();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Cant start an already running condition watcher"));
  harness.Step(30);
  EXPECT_EQ(fired, 0);
  EXPECT_FALSE(watch->IsActive());
  watch->Stop();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "not running"));
}

TEST(StopWatchTest, ADroppedStopWatchRunsOnAcrossSceneLoads) {
  engine::TestHarness harness;
  int fired = 0;
  static_cast<void>(Timer::RunWithDelay(0.5f, [&] { ++fired; }, 2));
  engine::SceneManager::Register("Elsewhere", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("Elsewhere", engine::LoadMode::Single);
  harness.StepSeconds(1.2);
  EXPECT_EQ(fired, 2);
  EXPECT_TRUE(Timer::SharedHost()->gameObject()->IsKeptAcrossLoads());
}

}  // namespace
}  // namespace KorvixGames
