#include "storage/test_environment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/awaitables.h"
#include "engine/test_harness.h"
#include "engine/time.h"
#include "engine/utc_clock.h"
#include "storage/database_provider.h"
#include "storage/fake_database_provider.h"
#include "storage/persistent_data.h"

namespace plumtest {
namespace {

using namespace std::chrono_literals;
using KorvixGames::Database::DataMigrationOptions;
using KorvixGames::Database::DatabaseProvider;

struct NoteRow {
  std::string Id;
  int Value = 0;
  static constexpr auto Columns() {
    return KorvixGames::Database::Table(KorvixGames::Database::PrimaryKey("Id", &NoteRow::Id),
                                        KorvixGames::Database::Column("Value", &NoteRow::Value));
  }
};

// What a launch does with its database: the key-value store read, a write asked for and awaited
// only later, a write awaited at once, a frame, then everything read back.
engine::Task<std::string> Session(std::shared_ptr<FakeDatabaseProvider> provider) {
  const auto store = co_await KorvixGames::PersistentData::Create(provider);
  store->SetSerialization("launches", "1");
  const auto database = provider->GetDatabase(false);
  // Rows made before any co_await expression: GCC 12 mishandles temporaries inside one.
  const NoteRow earlyRow{"early", 1}, lateRow{"late", 2};
  auto early = database->InsertData(earlyRow);
  auto late = database->InsertData(lateRow);
  co_await late;
  co_await engine::NextFrame();
  co_await early;
  auto read = database->GetTable<NoteRow>();
  const auto stored = co_await read;
  std::string rows;
  for (const auto& row : stored) rows += row.Id + "=" + std::to_string(row.Value) + " ";
  co_return rows;
}

struct Seen {
  int frames = 0;
  double fakeSeconds = 0;
  std::string rows;
  bool writeDoneAfterAFrame = false;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  return out << seen.frames << " frames, " << seen.fakeSeconds << " s, rows " << seen.rows << ", write done "
             << seen.writeDoneAfterAFrame;
}

// The session above over a worker that takes `delay` for each request.
Seen PlaySession(std::chrono::milliseconds delay) {
  TestEnvironment env;
  engine::TestHarness harness;
  auto provider = std::make_shared<FakeDatabaseProvider>(
      DatabaseProvider::Create("GameDatabase", env.File("GameDatabase.db"), DataMigrationOptions::Ignore, false));
  provider->database->delay = delay;
  const auto start = engine::UtcClock::Now();
  const int firstFrame = engine::Time::FrameCount();

  Seen seen;
  seen.rows = harness.Await(Session(provider));
  auto write = provider->GetDatabase(false)->InsertData(NoteRow{"stepped", 3});
  harness.Step();
  seen.writeDoneAfterAFrame = write.IsCompleted();
  seen.frames = engine::Time::FrameCount() - firstFrame;
  seen.fakeSeconds = (engine::UtcClock::Now() - start).TotalSeconds();
  std::dynamic_pointer_cast<KorvixGames::Database::SQLDatabase>(provider->database->inner)->Shutdown();
  return seen;
}

// The frames and the fake time a test sees while it awaits the database are the same however
// slow the worker is: requests run between frames, and the harness waits for them there.
TEST(TestEnvironmentTest, AwaitingTheDatabaseTakesTheSameFramesAndFakeTimeHoweverSlowItsWorker) {
  const Seen fast = PlaySession(0ms);
  EXPECT_EQ(fast.rows, "early=1 late=2 ");
  EXPECT_TRUE(fast.writeDoneAfterAFrame);
  for (const auto delay : {2ms, 25ms}) EXPECT_EQ(PlaySession(delay), fast) << delay.count() << " ms per request";
}

struct Marker {};

// A test that ends early (a failed ASSERT returns from it) with a file in its folder, a service
// registered and a database still open with a write queued.
void EndEarly(std::filesystem::path& folder, std::shared_ptr<KorvixGames::Database::SQLDatabase>& database,
              engine::Task<void>& write) {
  TestEnvironment env;
  EXPECT_FALSE(KorvixGames::ThreadingUtility::QuitToken().stop_requested());
  folder = env.Folder();
  std::filesystem::create_directories(folder / "inside");
  ServiceLocator::GameServices::RegisterService<Marker>(std::make_shared<Marker>());
  database = KorvixGames::Database::SQLDatabase::Open("Left", env.File("Left.db"));
  KorvixGames::Database::SQLDatabase::HoldRequests(true);
  write = database->InsertData(NoteRow{"queued", 1});
}

TEST(TestEnvironmentTest, EverythingIsUndoneHoweverTheTestEnds) {
  std::filesystem::path folder;
  std::shared_ptr<KorvixGames::Database::SQLDatabase> database;
  engine::Task<void> write;
  KorvixGames::ThreadingUtility::RequestQuit();  // as an earlier test may leave it
  EndEarly(folder, database, write);

  EXPECT_FALSE(folder.empty());
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_EQ(ServiceLocator::GameServices::GetService<Marker>(), nullptr);
  // The queued write was served before the file was closed.
  EXPECT_FALSE(database->IsOpen());
  EXPECT_TRUE(write.IsCompleted());
  EXPECT_FALSE(write.Exception());
}

}  // namespace
}  // namespace plumtest
