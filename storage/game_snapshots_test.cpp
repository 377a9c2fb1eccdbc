/*
 * Runs the snapshot operations on real files and SQLite databases inside the test environment's
 * folder. The helpers write and read plain files, open database copies through a separate
 * connection, and turn exceptions into text that can be compared. The tests cover what a save
 * includes, how a load or wipe changes the data folder, how links are treated, and which data
 * folders are refused. Saves return tasks and are awaited before their results are inspected.
 */
#include "storage/game_snapshots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "storage/database_exception.h"
#include "storage/fake_credits.h"
#include "storage/sql_database.h"
#include "storage/sqlite_connection.h"
#include "storage/storage_test_world.h"
#include "storage/test_environment.h"

namespace KorvixGames::Database {
namespace {

namespace fs = std::filesystem;

// The Rows helper reads this table by its literal name and columns, so renaming any of them means
// changing that query too.
struct SavedRow {
  std::string Id;
  int Count = 0;
  static constexpr auto Columns() { return Table(PrimaryKey("Id", &SavedRow::Id), Column("Count", &SavedRow::Count)); }
};

// Replaces existing content. The temporary stream closes at the end of the statement, so the text
// is in the file when this returns.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A missing file reads as an empty string, so a match with non-empty text also proves that the
// file exists.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An empty result means nothing was thrown, so comparing with "" tells success from failure.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

// Opens the file through its own connection, so the result shows what the file holds, not what an
// open SQLDatabase reports. Sorting by Id makes the order predictable.
std::vector<std::pair<std::string, std::int64_t>> Rows(const fs::path& file) {
  SqliteConnection connection(file.string());
  auto statement = connection.Prepare("select Id, Count from \"SavedRow\" order by Id");
  std::vector<std::pair<std::string, std::int64_t>> rows;
  while (statement.Step()) rows.emplace_back(statement.ColumnText(0), statement.ColumnInt64(1));
  return rows;
}

// SQLite answers with the single row "ok" when it finds no damage.
std::string IntegrityOf(const fs::path& file) {
  SqliteConnection connection(file.string());
  auto statement = connection.Prepare("pragma integrity_check");
  return statement.Step() ? statement.ColumnText(0) : "no answer";
}

class GameSnapshotsTest : public ::testing::Test {
 protected:
  // The data folder sits under a folder whose name holds the word, as a tester's might.
  fs::path Data() const { return env.Folder() / "Snapshots-x" / "data"; }

  // Creates the data folder because the folder check demands an existing one. The config and home
  // folders are only named here, not created.
  GameSnapshots Snapshots() const {
    fs::create_directories(Data());
    return GameSnapshots({Data(), env.Folder() / "config", env.Folder() / "home", Data() / "plumvale2.log"});
  }

  plumtest::TestEnvironment env;
};

TEST_F(GameSnapshotsTest, ASaveHoldsTheWritesQueuedBeforeItAndTheWalletsBalancesAndNoSidecars) {
  auto snapshots = Snapshots();
  auto db = SQLDatabase::Open("Game", (Data() / "Game.db").string());
  plumtest::FakeCredits wallet;
  // Stands in for the wallet's own rows: the fake only raises the event, and this handler queues a
  // write on the same database.
  wallet.CreditsSavingEvent().Add([&] { (void)db->InsertData(SavedRow{"wallet", 7}); });
  plumtest::Await(db->InsertData(SavedRow{"first", 1}));
  Write(Data() / "plumvale2.log", "open log");
  Write(Data() / "Saves" / "Deep" / "notes.txt", "nested");

  // Holding the requests keeps the 200 rows waiting while the save is started, so the copy has to
  // take its place behind them.
  SQLDatabase::HoldRequests(true);
  std::vector<SavedRow> queued;
  // The ids run from queued1000 to queued1199, which sort as text between "first" and "wallet";
  // that is why the wallet's row is expected last.
  for (int i = 0; i < 200; ++i) queued.push_back({"queued" + std::to_string(1000 + i), i});
  auto write = db->InsertData(queued);
  auto save = snapshots.Save(2, &wallet);
  EXPECT_FALSE(snapshots.HasSnapshot(2));  // only the ".tmp" folder exists until the copy is whole
  SQLDatabase::HoldRequests(false);
  plumtest::Await(save);
  plumtest::Await(write);

  const fs::path slot = snapshots.SlotFolder(2);
  EXPECT_TRUE(snapshots.HasSnapshot(2));
  EXPECT_FALSE(fs::exists(slot.string() + ".tmp"));
  EXPECT_EQ(IntegrityOf(slot / "Game.db"), "ok");
  const auto rows = Rows(slot / "Game.db");
  // One awaited row, 200 held rows and one row from the wallet's handler make 202.
  EXPECT_EQ(rows.size(), 202u);
  EXPECT_EQ(rows.back(), (std::pair<std::string, std::int64_t>{"wallet", 7}));
  EXPECT_EQ(Read(slot / "Saves" / "Deep" / "notes.txt"), "nested");
  EXPECT_FALSE(fs::exists(slot / "plumvale2.log"));
  for (const char* sidecar : {"Game.db-journal", "Game.db-wal", "Game.db-shm"}) EXPECT_FALSE(fs::exists(slot / sidecar));
  EXPECT_FALSE(fs::exists(slot / GameSnapshots::kSnapshotsFolder));
}

TEST_F(GameSnapshotsTest, SavingAgainReplacesTheSlotWhole) {
  auto snapshots = Snapshots();
  Write(Data() / "old.txt", "old");
  plumtest::Await(snapshots.Save(1, nullptr));
  // If the second save merged into the slot instead of replacing it, this file would still be
  // there from the first one.
  fs::remove(Data() / "old.txt");
  Write(Data() / "new.txt", "new");
  plumtest::Await(snapshots.Save(1, nullptr));
  EXPECT_FALSE(fs::exists(snapshots.SlotFolder(1) / "old.txt"));
  EXPECT_EQ(Read(snapshots.SlotFolder(1) / "new.txt"), "new");
}

TEST_F(GameSnapshotsTest, LoadClosesTheDatabasesAndRestoresNestedFoldersWithoutTheCurrentSidecars) {
  auto snapshots = Snapshots();
  auto db = SQLDatabase::Open("Game", (Data() / "Game.db").string());
  plumtest::Await(db->InsertData(SavedRow{"saved", 1}));
  Write(Data() / "Saves" / "Deep" / "notes.txt", "saved");
  plumtest::Await(snapshots.Save(3, nullptr));

  // Everything from here to the load happens after the snapshot, so none of it may survive.
  plumtest::Await(db->InsertData(SavedRow{"later", 2}));
  Write(Data() / "Saves" / "Deep" / "notes.txt", "later");
  Write(Data() / "extra.txt", "gone after the load");
  // A journal left by the current file would be replayed into the restored one.
  Write(Data() / "Game.db-journal", "stale journal");

  snapshots.Load(3);
  EXPECT_FALSE(db->IsOpen());
  // The handle outlives the load but its database is closed, so a new write must end in an error
  // instead of reaching the restored file.
  EXPECT_NE(plumtest::ErrorOf(db->InsertData(SavedRow{"after", 3})), "");
  EXPECT_FALSE(fs::exists(Data() / "Game.db-journal"));
  EXPECT_FALSE(fs::exists(Data() / "extra.txt"));
  EXPECT_EQ(Read(Data() / "Saves" / "Deep" / "notes.txt"), "saved");
  // The exact list proves both that the saved row is back and that the later one is gone.
  EXPECT_EQ(Rows(Data() / "Game.db"), (std::vector<std::pair<std::string, std::int64_t>>{{"saved", 1}}));
  EXPECT_TRUE(snapshots.HasSnapshot(3));
}

TEST_F(GameSnapshotsTest, LoadingAnEmptySlotIsAnErrorAndChangesNothing) {
  auto snapshots = Snapshots();
  auto db = SQLDatabase::Open("Game", (Data() / "Game.db").string());
  Write(Data() / "kept.txt", "kept");
  EXPECT_EQ(ErrorOf([&] { snapshots.Load(4); }), "Snapshot 4 is empty; nothing was loaded");
  EXPECT_EQ(Read(Data() / "kept.txt"), "kept");
  // Still open because the empty slot is rejected before any database is shut down.
  EXPECT_TRUE(db->IsOpen());
  // Slot 6 is beyond the last slot, 5, and fails the range check rather than the check for an
  // empty slot.
  EXPECT_NE(ErrorOf([&] { snapshots.Load(6); }), "");
}

TEST_F(GameSnapshotsTest, ClearingKeepsOnlyTheSnapshotsFolderAndNeverFollowsALink) {
  auto snapshots = Snapshots();
  Write(Data() / "Snapshots" / "Snapshot_1" / "a.txt", "kept");
  // The name contains "Snapshots" without being equal to it, and so does a parent of the data
  // folder. Matching part of a path instead of the exact name would keep files that should go.
  Write(Data() / "MySnapshots" / "b.txt", "deleted");
  Write(Data() / "file.txt", "deleted");
  const fs::path outside = env.Folder() / "outside";
  Write(outside / "precious.txt", "precious");
  // Following this link during the wipe would delete precious.txt outside the data folder.
  fs::create_directory_symlink(outside, Data() / "link");
  // No database is opened here; these are plain text files, enough to show that the wipe goes by
  // entry and not by content.
  Write(Data() / "Game.db", "db");
  Write(Data() / "Game.db-wal", "wal");

  snapshots.ClearAllData();
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(Data())) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"Snapshots"});
  EXPECT_EQ(Read(Data() / "Snapshots" / "Snapshot_1" / "a.txt"), "kept");
  EXPECT_EQ(Read(outside / "precious.txt"), "precious");
}

TEST_F(GameSnapshotsTest, ALinkIsLeftOutOfASnapshotAndItsTargetSurvivesALoad) {
  auto snapshots = Snapshots();
  const fs::path outside = env.Folder() / "outside";
  Write(outside / "precious.txt", "precious");
  fs::create_directory_symlink(outside, Data() / "link");
  plumtest::Await(snapshots.Save(1, nullptr));
  // Examines the link itself, so even a copied link whose target was missing would be noticed.
  EXPECT_FALSE(fs::exists(fs::symlink_status(snapshots.SlotFolder(1) / "link")));
  // The load clears the data folder, which still holds the link, so this also covers removing a
  // link without touching its target.
  snapshots.Load(1);
  EXPECT_EQ(Read(outside / "precious.txt"), "precious");
}

TEST_F(GameSnapshotsTest, DeletingTheDatabasesTakesTheirSidecarsToo) {
  auto snapshots = Snapshots();
  auto db = SQLDatabase::Open("Game", (Data() / "Game.db").string());
  plumtest::Await(db->InsertData(SavedRow{"row", 1}));
  // Written by hand after the insert has finished, so a sidecar is certain to be there for the
  // deletion to find.
  Write(Data() / "Game.db-journal", "journal");
  Write(Data() / "keep.txt", "kept");
  snapshots.DeleteDatabases();
  EXPECT_FALSE(db->IsOpen());
  EXPECT_FALSE(fs::exists(Data() / "Game.db"));
  EXPECT_FALSE(fs::exists(Data() / "Game.db-journal"));
  EXPECT_TRUE(fs::exists(Data() / "keep.txt"));
}

TEST_F(GameSnapshotsTest, DangerousDataFoldersAreRefused) {
  // A home folder of the test's own: the real one may be anything on a CI machine.
  const fs::path home = env.Folder() / "home" / "tester";
  const fs::path config = env.Folder() / "cfg" / "plumvale2";
  fs::create_directories(config);
  fs::create_directories(home);
  Write(home / "precious.txt", "precious");
  struct Case {
    fs::path data;
    std::string reason;
  };
  // The home folder appears twice, once with a trailing dot, to show that spelling doesn't matter.
  // The config folder is tried both as the data folder itself and as a child of it.
  const std::vector<Case> cases = {
      {"/", "the root folder"},
      {home, "the home folder"},
      {home / ".", "the home folder"},
      {"relative/data", "not absolute"},
      {env.Folder() / "missing", "not an existing folder"},
      {config, "holds the config folder"},
      {env.Folder() / "cfg", "holds the config folder"},
  };
  for (const auto& test : cases) {
    GameSnapshots snapshots({test.data, config, home, {}});
    const std::string error = ErrorOf([&] { snapshots.CheckDataFolder(); });
    EXPECT_NE(error.find(test.reason), std::string::npos) << test.data << ": " << error;
    // The operations themselves only where a fault would stay inside the test's folder.
    if (test.data == "/") continue;
    // Each operation must give the same reason as the direct check, which shows that the folder is
    // checked before slots or files. The save is awaited so that an error carried by its task is
    // thrown here.
    for (const auto& action : std::vector<std::function<void()>>{
             [&] { snapshots.ClearAllData(); }, [&] { snapshots.Load(1); }, [&] { snapshots.DeleteDatabases(); },
             [&] { plumtest::Await(snapshots.Save(1, nullptr)); }})
      EXPECT_NE(ErrorOf(action).find(test.reason), std::string::npos) << test.data;
  }
  // After all the refused calls, the home file and the config folder must be untouched.
  EXPECT_EQ(Read(home / "precious.txt"), "precious");
  EXPECT_TRUE(fs::is_directory(config));
}

}  // namespace
}  // namespace KorvixGames::Database
