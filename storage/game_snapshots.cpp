/*
 * Saves, restores and wipes the data folder, checking that folder before anything in it is
 * deleted. A save fills a partial folder from two sides: the workers of open databases copy their
 * own files, the calling thread copies the rest, and a rename publishes the result once both have
 * succeeded. Loads and wipes shut the databases down first, because they then delete the files
 * underneath them. Paths are examined without following links throughout the copying and deleting
 * helpers.
 */
#include "storage/game_snapshots.h"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/application.h"
#include "engine/completion_source.h"
#include "engine/log.h"
#include "storage/async_database_request.h"
#include "storage/database_exception.h"
#include "storage/database_session.h"
#include "storage/database_tools.h"
#include "storage/i_credits.h"
#include "storage/sql_database.h"

namespace KorvixGames::Database {

namespace fs = std::filesystem;

namespace {

// SQLite appends these to the whole file name, so Game.db may have Game.db-journal, Game.db-wal
// and Game.db-shm beside it.
constexpr std::array<std::string_view, 3> kSidecarSuffixes{"-journal", "-wal", "-shm"};

// The name must be longer than the suffix, so a file called just "-wal" counts as an ordinary
// file.
bool IsSidecar(const fs::path& file) {
  const std::string name = file.filename().string();
  return std::any_of(kSidecarSuffixes.begin(), kSidecarSuffixes.end(),
                     [&](std::string_view suffix) { return name.size() > suffix.size() && name.ends_with(suffix); });
}

void RemoveSidecars(const fs::path& database) {
  for (const auto suffix : kSidecarSuffixes) {
    fs::path sidecar = database;
    sidecar += std::string(suffix);
    // The status is that of the entry itself, so a dangling link is found and removed too; a check
    // that followed it would see nothing there.
    if (fs::is_symlink(fs::symlink_status(sidecar)) || fs::exists(fs::symlink_status(sidecar))) fs::remove(sidecar);
  }
}

// Deletes an entry; a folder with what it holds. A link is removed as a link, never followed.
void RemoveEntry(const fs::path& entry) {
  const auto status = fs::symlink_status(entry);
  if (fs::is_directory(status)) {
    // Children go first because fs::remove deletes a folder only when it is empty. A link to a
    // folder is not a directory by its own status, so it never gets here.
    for (const auto& child : fs::directory_iterator(entry)) RemoveEntry(child.path());
  }
  fs::remove(entry);
}

// Copies `from` (a folder) into `to`, skipping links and the paths in `skip`. A database's
// sidecars are copied after it, and the target's stale ones are removed before it lands, so
// SQLite never replays an old journal into the new file.
void CopyTree(const fs::path& from, const fs::path& to, const std::set<fs::path>& skip) {
  fs::create_directories(to);
  std::vector<fs::path> entries;
  for (const auto& child : fs::directory_iterator(from)) entries.push_back(child.path());
  // Sidecars must come last: copying Game.db clears the sidecars at the target, and would delete a
  // Game.db-wal that had already been copied there.
  std::stable_partition(entries.begin(), entries.end(), [](const fs::path& path) { return !IsSidecar(path); });
  for (const auto& entry : entries) {
    // The lookup compares normalised paths, so callers must put paths into the set in that same
    // form.
    if (skip.contains(entry.lexically_normal())) continue;
    const auto status = fs::symlink_status(entry);
    const fs::path target = to / entry.filename();
    if (fs::is_symlink(status)) continue;
    if (fs::is_directory(status)) {
      CopyTree(entry, target, skip);
    } else if (fs::is_regular_file(status)) {
      if (!IsSidecar(entry)) RemoveSidecars(target);
      fs::copy_file(entry, target, fs::copy_options::overwrite_existing);
    }
  }
}

// Compares the paths as text, without resolving links. For the folder /a/b, the path /a/b/c gives
// "c" and is inside; /a/x gives "../x" and /a/b itself gives ".", so neither is.
bool IsInside(const fs::path& path, const fs::path& folder) {
  const fs::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

// Copies one open database by its own worker; the task finishes when the copy is whole.
engine::Task<void> BackUp(SQLDatabase& database, fs::path target) {
  engine::CompletionSource<void> source;
  auto task = source.Task();
  auto body = [target = std::move(target)](DatabaseSession& session, bool lastAttempt, std::any&) {
    // The worker may get here before the plain copy has created this subfolder, so it makes the
    // folder itself; an existing one is no error.
    fs::create_directories(target.parent_path());
    // False means the database was locked and asks for another attempt; the last attempt throws
    // instead, so the failure reaches the task.
    if (session.Connection().BackupTo(target.string())) return true;
    if (lastAttempt) throw DatabaseException("the database stayed locked while it was copied to " + target.string());
    return false;
  };
  // Passes the request's outcome to the returned task, so a failed copy is thrown where Save
  // awaits it.
  auto completion = [source](AsyncDatabaseRequest& request) mutable {
    if (auto error = request.Error()) {
      source.SetException(error);
    } else {
      source.SetResult();
    }
  };
  database.EnqueueRequest(std::make_shared<AsyncDatabaseRequest>(
      std::move(body), "Copying database " + database.DatabaseName() + " into a snapshot", std::move(completion)));
  return task;
}

}  // namespace

GameSnapshots::GameSnapshots(Folders folders) : folders(std::move(folders)) {}

GameSnapshots GameSnapshots::ForThisGame() {
  // Without HOME the path stays empty, and CheckDataFolder then leaves out its comparison with the
  // home folder.
  const char* home = ::getenv("HOME");
  const fs::path data = engine::Application::PersistentDataPath();
  return GameSnapshots(Folders{data, engine::Application::ConfigPath(), home ? fs::path(home) : fs::path(),
                               data / "plumvale2.log"});
}

fs::path GameSnapshots::SlotFolder(int slot) const {
  return folders.data / kSnapshotsFolder / ("Snapshot_" + std::to_string(slot));
}

// A slot out of range gives false here, where CheckSlot throws. Only the final folder name counts,
// so a partial ".tmp" folder is not a snapshot, and neither is a link.
bool GameSnapshots::HasSnapshot(int slot) const {
  if (slot < 1 || slot > kSlotCount) return false;
  std::error_code error;
  return fs::is_directory(fs::symlink_status(SlotFolder(slot), error));
}

void GameSnapshots::CheckSlot(int slot) const {
  if (slot < 1 || slot > kSlotCount)
    throw DatabaseException("There is no snapshot slot " + std::to_string(slot) + "; the slots are 1 to " +
                            std::to_string(kSlotCount));
}

void GameSnapshots::CheckDataFolder() const {
  const fs::path& data = folders.data;
  const std::string refused = "Refusing to delete files in the data folder '" + data.string() + "': ";
  if (data.empty() || !data.is_absolute()) throw DatabaseException(refused + "the path is not absolute");
  if (!fs::is_directory(data)) throw DatabaseException(refused + "it is not an existing folder");
  // Resolves links and dots, so another spelling of a refused folder is still recognised.
  const fs::path real = fs::canonical(data);
  if (real == real.root_path()) throw DatabaseException(refused + "it is the root folder");
  std::error_code ignored;
  // Compares the folders on disk rather than their spelling; if the home folder can't be examined,
  // the result is false and the check moves on.
  if (!folders.home.empty() && fs::equivalent(real, folders.home, ignored))
    throw DatabaseException(refused + "it is the home folder");
  if (!folders.config.empty()) {
    // The config folder need not exist yet, which a plain canonical call would reject.
    const fs::path config = fs::weakly_canonical(folders.config);
    // With config at /a/cfg/game, both /a/cfg/game and /a/cfg are refused as data folders, since
    // clearing either would delete the configuration.
    if (config == real || IsInside(config, real))
      throw DatabaseException(refused + "it holds the config folder");
  }
}

void GameSnapshots::ClearDataFolder() const {
  for (const auto& child : fs::directory_iterator(folders.data)) {
    // Only a real folder of this name is kept; a file or a link called "Snapshots" is deleted like
    // the rest.
    if (child.path().filename() == kSnapshotsFolder && fs::is_directory(fs::symlink_status(child.path()))) continue;
    RemoveEntry(child.path());
  }
}

engine::Task<void> GameSnapshots::Save(int slot, ICredits* wallet) {
  CheckSlot(slot);
  CheckDataFolder();
  const fs::path snapshots = folders.data / kSnapshotsFolder;
  const fs::path finalFolder = SlotFolder(slot);
  fs::path partial = finalFolder;
  partial += ".tmp";
  fs::create_directories(snapshots);
  // Leftovers of an interrupted save would otherwise end up in the new snapshot.
  if (fs::exists(fs::symlink_status(partial))) RemoveEntry(partial);
  fs::create_directories(partial);

  // Must come before the backups are queued below, so that writes queued by the save handlers run
  // ahead of the copy and are included in it.
  if (wallet) wallet->SaveCredits();

  // Open databases are copied by their workers; their files and sidecars stay out of the plain copy.
  std::set<fs::path> skip{snapshots.lexically_normal()};
  if (!folders.engineLog.empty()) skip.insert(folders.engineLog.lexically_normal());
  std::vector<engine::Task<void>> copies;
  for (const auto& entry : DatabaseTools::INSTANCED_DATABASES) {
    const auto database = entry.lock();
    // A closed database is not added to the skip set, so its file and sidecars go through the
    // plain copy instead.
    if (!database || database->IsDisposed() || !database->IsOpen()) continue;
    const fs::path file = fs::path(database->DatabasePath()).lexically_normal();
    // A database stored elsewhere is not part of the snapshot, and its relative path would lead
    // out of the partial folder.
    if (!IsInside(file, folders.data)) continue;
    skip.insert(file);
    for (const auto suffix : kSidecarSuffixes) skip.insert(fs::path(file.string() + std::string(suffix)));
    copies.push_back(BackUp(*database, partial / file.lexically_normal().lexically_relative(folders.data.lexically_normal())));
  }

  // A failure is kept rather than thrown at once: backups already queued may still be writing into
  // the partial folder, so each one is awaited before that folder is removed. The first error is
  // the one reported.
  std::exception_ptr failure;
  try {
    CopyTree(folders.data, partial, skip);
  } catch (...) {
    failure = std::current_exception();
  }
  for (auto& copy : copies) {
    try {
      co_await copy;
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) {
    RemoveEntry(partial);
    std::rethrow_exception(failure);
  }
  // A rename can't replace a folder that has contents, so the old snapshot goes first, and only
  // now that the new one is complete.
  if (fs::exists(fs::symlink_status(finalFolder))) RemoveEntry(finalFolder);
  fs::rename(partial, finalFolder);
  engine::Log::Info("Saved snapshot " + std::to_string(slot) + " to " + finalFolder.string());
}

void GameSnapshots::Load(int slot) {
  CheckSlot(slot);
  CheckDataFolder();
  // Checked before the shutdown, so an empty slot leaves the databases open and the files
  // untouched.
  if (!HasSnapshot(slot)) throw DatabaseException("Snapshot " + std::to_string(slot) + " is empty; nothing was loaded");
  // The databases stay closed after the load; nothing here opens them again.
  DatabaseTools::ShutdownAll();
  ClearDataFolder();
  CopyTree(SlotFolder(slot), folders.data, {});
  engine::Log::Info("Loaded snapshot " + std::to_string(slot));
}

void GameSnapshots::ClearAllData() {
  CheckDataFolder();
  DatabaseTools::ShutdownAll();
  ClearDataFolder();
  engine::Log::Info("Cleared all data with success!");
}

void GameSnapshots::DeleteDatabases() {
  CheckDataFolder();
  DatabaseTools::ShutdownAll();
  for (const auto& child : fs::directory_iterator(folders.data)) {
    // Looks only at the top level, so databases in subfolders stay. A link ending in ".db" is
    // deleted, but its target is not.
    if (child.path().extension() != ".db" || fs::is_directory(fs::symlink_status(child.path()))) continue;
    engine::Log::Info(child.path().string());
    RemoveSidecars(child.path());
    fs::remove(child.path());
  }
}

}  // namespace KorvixGames::Database
