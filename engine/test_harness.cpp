/*
 * Runs the engine frame by frame on fake clocks and in temporary folders. The constructor sets up
 * process-wide state (paths, preferences, settings, clock, random seed, audio) before it starts
 * the runtime, so harnesses must follow one another and not overlap. Each frame goes through
 * RunOneFrame, which lets the workers finish, moves the clocks and then runs the runtime.
 */
#include "engine/test_harness.h"

#include <stdlib.h>

#include <cmath>
#include <stdexcept>

#include "engine/application.h"
#include "engine/audio_backend.h"
#include "engine/player_prefs.h"
#include "engine/presentation_wiring.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/utc_clock.h"

namespace engine {
namespace {

std::filesystem::path MakeRootDir() {
  // mkdtemp replaces the X's in place, so the same string is first the pattern and then the path
  // made.
  std::string pattern = (std::filesystem::temp_directory_path() / "plumvale2-harness-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("TestHarness: cannot make a folder in " + pattern);
  return pattern;
}

TestHarness::Workers& CurrentWorkers() {
  static TestHarness::Workers workers;
  return workers;
}

}  // namespace

void TestHarness::SetWorkers(Workers workers) { CurrentWorkers() = std::move(workers); }

// Lifts the hold just until the workers are idle, then restores it. An empty callback is skipped.
void TestHarness::LetWorkersFinish() {
  const auto& workers = CurrentWorkers();
  if (workers.hold) workers.hold(false);
  if (workers.waitUntilIdle) workers.waitUntilIdle();
  if (workers.hold) workers.hold(true);
}

TestHarness::TestHarness() : TestHarness(Options{}) {}

TestHarness::TestHarness(Options options) : options_(options) {
  rootDir_ = MakeRootDir();
  dataDir_ = rootDir_ / "data";
  configDir_ = rootDir_ / "config";
  std::filesystem::create_directories(dataDir_);
  std::filesystem::create_directories(configDir_);
  Application::ResetForTests();
  Application::SetPersistentDataPath(dataDir_);
  Application::SetConfigPath(configDir_);
  PlayerPrefs::ResetForTests();
  Settings::Reload();
  UtcClock::UseFake(options_.start);
  Random::Default().Seed(options_.seed);
  HeadlessAudioBackend::Install();
  StartRuntime();
  if (const auto& hold = CurrentWorkers().hold) hold(true);
}

TestHarness::~TestHarness() {
  // The runtime goes first, while its folders and fake clocks are still in place.
  runtime_.reset();
  if (const auto& hold = CurrentWorkers().hold) hold(false);
  TimeDriver::SetRealtimeSource(nullptr);
  UtcClock::UseSystem();
  Application::ResetForTests();
  PlayerPrefs::ResetForTests();
  Settings::Reload();
  std::error_code ignored;
  std::filesystem::remove_all(rootDir_, ignored);
}

void TestHarness::StartRuntime() {
  runtime_ = std::make_unique<Runtime>();
  InstallPresentationWiring();
  TimeDriver::UseManualRealtime();
  // The handler reads runtime_ when it is called, so it reaches whichever runtime is then running.
  Application::SetQuitHandler([this] { runtime_->Quit(); });
}

void TestHarness::Step(int frames) {
  for (int i = 0; i < frames; ++i) RunOneFrame();
}

void TestHarness::RunOneFrame() {
  LetWorkersFinish();
  if (!wallClockFrozen_) UtcClock::AdvanceFake(options_.frameTime);
  TimeDriver::AdvanceManualRealtime(options_.frameTime);
  runtime_->RunFrame(options_.frameTime);
}

void TestHarness::StepSeconds(double seconds) {
  // Rounds to the nearest frame: at 0.1 s a frame, 0.27 s gives 3 frames, and 0.01 s gives 0,
  // raised to 1.
  const int frames = std::max(1, static_cast<int>(std::llround(seconds / options_.frameTime)));
  Step(frames);
}

void TestHarness::AdvanceWallClock(TimeSpan span) {
  UtcClock::AdvanceFake(span);
  TimeDriver::AdvanceManualRealtime(span.TotalSeconds());
}

void TestHarness::StepUntilDone(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0;; ++i) {
    // Asked only once the workers are idle, so the answer never depends on how far they got.
    LetWorkersFinish();
    if (done()) return;
    // The limit is tested after the look, so maxFrames = 3 allows three frames and four looks
    // before the throw.
    if (i >= maxFrames) throw std::runtime_error("TestHarness: not done after " + std::to_string(maxFrames) + " frames");
    RunOneFrame();
  }
}

void TestHarness::Quit() {
  if (runtime_) runtime_->Quit();
  runtime_.reset();
}

void TestHarness::Restart() {
  Quit();
  // A relaunch reads preferences from disk again and starts with fresh process facts.
  PlayerPrefs::ResetForTests();
  StartRuntime();
}

}  // namespace engine
