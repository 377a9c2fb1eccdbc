#pragma once

// The process-wide state under every test world (header only, so it stays out of the library).

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/log.h"
#include "engine/scheduler.h"
#include "engine/test_harness.h"
#include "engine/time.h"
#include "foundation/bundle_resources.h"
#include "foundation/game_services.h"
#include "foundation/threading_utility.h"
#include "storage/database_tools.h"
#include "storage/sql_database.h"

namespace plumtest {

// Sets up the process-wide state a test stands on and undoes all of it in its destructor, so a
// failed ASSERT cannot skip the clean-up: the log kept off stderr, an empty service locator, a
// fresh quit token, no asset bundle loaded, the scheduler bound to this thread, frame time from
// zero, a folder of the test's own (made by mkdtemp, removed afterwards), and the database
// workers handed to the harness (see engine::TestHarness::Workers). Declare it before the
// harness and the services of a world, so that it is undone last.
class TestEnvironment {
 public:
  enum class Workers {
    // Requests run only when a harness lets them, between frames: fake time never depends on
    // how fast the workers are.
    TiedToFrames,
    // Requests run beside the frames, as in the game (for benchmarks).
    Free,
  };

  explicit TestEnvironment(Workers workers = Workers::TiedToFrames) {
    engine::Log::SetStderrEnabled(false);
    ServiceLocator::GameServices::Clear();
    KorvixGames::ThreadingUtility::ResetForTests();
    KorvixGames::AssetBundleSimplified::BundleResources::ResetForTests();
    engine::Scheduler::Main().BindToCurrentThread();
    engine::TimeDriver::Reset();
    std::string pattern = (std::filesystem::temp_directory_path() / "plumvale2-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("TestEnvironment: cannot make " + pattern);
    folder_ = pattern;
    if (workers == Workers::TiedToFrames)
      engine::TestHarness::SetWorkers({&WaitForDatabases, &KorvixGames::Database::SQLDatabase::HoldRequests});
  }
  ~TestEnvironment() {
    engine::TestHarness::SetWorkers({});
    KorvixGames::Database::SQLDatabase::HoldRequests(false);
    // A database the test left open is served and closed; what that hands the main thread is
    // dropped with the scheduler's waits.
    KorvixGames::Database::DatabaseTools::ShutdownAll();
    engine::Scheduler::Main().Reset();
    engine::TimeDriver::Reset();
    KorvixGames::AssetBundleSimplified::BundleResources::ResetForTests();
    KorvixGames::ThreadingUtility::ResetForTests();
    ServiceLocator::GameServices::Clear();
    engine::Log::SetStderrEnabled(true);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  TestEnvironment(const TestEnvironment&) = delete;
  TestEnvironment& operator=(const TestEnvironment&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }

  // Until every open database has nothing queued or running. A request's completion may queue
  // on another database, so the round is repeated until one passes without waiting.
  static void WaitForDatabases() {
    for (bool waited = true; waited;) {
      waited = false;
      for (const auto& entry : KorvixGames::Database::DatabaseTools::INSTANCED_DATABASES)
        if (const auto database = entry.lock()) waited = database->WaitUntilIdle() || waited;
    }
  }

 private:
  std::filesystem::path folder_;
};

}  // namespace plumtest
