// The executable as a player starts it: one instance per data folder.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/instance_lock.h"
#include <csignal>
#include <sqlite3.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// What main() locks; kept in step with app/main.cpp by this test.
constexpr const char* kLockFile = "plumvale2.lock";

struct GameRun {
  int status = -1;
  std::string errors;
};

std::vector<std::string> Environment(const fs::path& data, const fs::path& config,
                                     const std::vector<std::string>& extra = {}) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("PLUMVALE_DATA_DIR=", 0) != 0 && entry.rfind("PLUMVALE_CONFIG_DIR=", 0) != 0) env.push_back(entry);
  }
  env.push_back("PLUMVALE_DATA_DIR=" + data.string());
  env.push_back("PLUMVALE_CONFIG_DIR=" + config.string());
  for (const auto& entry : extra) env.push_back(entry);
  return env;
}

// Starts the game with `args`, its stderr caught in `errorsFile`; the child's id, or -1.
pid_t SpawnGame(std::vector<std::string> args, std::vector<std::string> env, const fs::path& errorsFile) {
  std::string exe = PLUMVALE2_EXE;
  args.insert(args.begin(), exe);
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

GameRun WaitForGame(pid_t pid, const fs::path& errorsFile) {
  GameRun run;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  std::ifstream in(errorsFile);
  run.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return run;
}

// Runs the game headless on `data`, for one frame unless told otherwise.
GameRun RunGame(const fs::path& data, const fs::path& config, const fs::path& errorsFile,
                std::vector<std::string> args = {"--headless", "--frames", "1"},
                const std::vector<std::string>& extraEnv = {}) {
  return WaitForGame(SpawnGame(std::move(args), Environment(data, config, extraEnv), errorsFile), errorsFile);
}

// One value of the saved game, read while the game may be writing; empty when there is none.
std::string ReadOne(const fs::path& database, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string value;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
      value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return value;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh pair of data and config folders under the temporary folder.
struct Folders {
  explicit Folders(const std::string& name) : root(fs::temp_directory_path() / (name + "_" + std::to_string(getpid()))) {
    fs::remove_all(root);
    fs::create_directories(data);
    fs::create_directories(config);
  }
  ~Folders() { fs::remove_all(root); }
  fs::path root;
  fs::path data = root / "data";
  fs::path config = root / "config";
};

std::map<std::string, std::uintmax_t> Listing(const fs::path& folder) {
  std::map<std::string, std::uintmax_t> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files[entry.path().lexically_relative(folder).string()] = entry.is_regular_file() ? entry.file_size() : 0;
  return files;
}

// An input script that taps the consent popup's "Accept" every few frames until it has been
// answered, as a first launch needs before the game starts.
void WriteConsentTaps(const fs::path& file) {
  std::ofstream taps(file);
  taps << R"({"events": [)";
  for (int frame = 0; frame < 20000; frame += 6)
    taps << (frame ? "," : "") << R"({"frame": )" << frame << R"(, "type": "pointer_down", "x": 0.5, "y": 0.396},)"
         << R"({"frame": )" << frame + 2 << R"(, "type": "pointer_up", "x": 0.5, "y": 0.396})";
  taps << "]}";
}

TEST(MainTest, AsShippedTheGameAsksNothingOfTheConsentPlatform) {
  Folders folders("main_test_consent");
  const GameRun run = RunGame(folders.data, folders.config, folders.root / "run.err");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(ReadAll(folders.data / "platform" / "consent" / "calls.jsonl").find("RequestConsentInfoUpdate"),
            std::string::npos)
      << "the legacy consent flow leaves the platform alone";
}

TEST(MainTest, ABadInputFileIsAnErrorWithStatus2) {
  Folders folders("main_test_input");
  std::ofstream(folders.root / "bad.json") << R"({"events": [{"frame": 1, "type": "tap"}]})";
  const GameRun bad = RunGame(folders.data, folders.config, folders.root / "bad.err",
                              {"--headless", "--frames", "1", "--input", (folders.root / "bad.json").string()});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.errors.find("event 0: \"type\""), std::string::npos) << bad.errors;
  const GameRun missing = RunGame(folders.data, folders.config, folders.root / "missing.err",
                                  {"--headless", "--frames", "1", "--input", (folders.root / "none.json").string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.errors.find("cannot be read"), std::string::npos) << missing.errors;
}

TEST(MainTest, AFailedStartEndsAHeadlessRunAtOnceWithAnErrorStatus) {
  Folders folders("main_test_failed_start");
  const fs::path resources = folders.root / "resources";
  fs::copy(PLUMVALE2_DATA_DIR, resources, fs::copy_options::recursive);
  fs::remove(resources / "SoundConfig.json");
  // Far more frames than a start takes: only the failure ends the run early.
  const GameRun run = RunGame(folders.data, folders.config, folders.root / "run.err",
                              {"--headless", "--frames", "100000000"}, {"PLUMVALE_RESOURCES_DIR=" + resources.string()});
  EXPECT_EQ(run.status, 1) << run.errors;
  EXPECT_NE(run.errors.find("[AppInitializer] Start-up failed at \"A7: audio service and ambience (SoundConfig)\""),
            std::string::npos)
      << run.errors;
}

// A screen --open cannot show is an error line naming it and status 2: a name it cannot read at
// once, an overseer that turns out locked once the game has started.
TEST(MainTest, AScreenThatCannotBeOpenedEndsTheRunWithStatus2) {
  Folders folders("main_test_open");
  const GameRun bad = RunGame(folders.data, folders.config, folders.root / "bad.err",
                              {"--headless", "--frames", "1", "--open", "assign:x"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.errors.find("--open assign:x: \"x\" is not a tier number"), std::string::npos) << bad.errors;

  WriteConsentTaps(folders.root / "taps.json");
  // Far more frames than a start takes: only the failure ends the run early.
  const GameRun locked = RunGame(folders.data, folders.config, folders.root / "locked.err",
                                 {"--headless", "--frames", "100000000", "--input", (folders.root / "taps.json").string(),
                                  "--open", "manager-popup:golden_gaia"});
  EXPECT_EQ(locked.status, 2) << locked.errors;
  EXPECT_NE(locked.errors.find("--open manager-popup:golden_gaia: the overseer \"golden_gaia\" is locked; nothing was "
                               "opened"),
            std::string::npos)
      << locked.errors;
}

// The system ends the game past a checkpoint: nothing saved at the kill. The next start finds a
// sound file, counts the second session, and pays nothing twice.
TEST(MainTest, AKillPastACheckpointLosesNothingTheCheckpointSaved) {
  Folders folders("main_test_kill");
  const fs::path database = folders.data / "GameDatabase.db";
  WriteConsentTaps(folders.root / "taps.json");
  const pid_t game = SpawnGame({"--headless", "--frames", "100000000", "--input", (folders.root / "taps.json").string()},
                               Environment(folders.data, folders.config), folders.root / "first.err");
  ASSERT_GT(game, 0);
  // Past a checkpoint: the session-end record written at the start, then again on the interval.
  const std::string recordQuery = "SELECT Serialization FROM PersistentDataDAO WHERE Id = 'GameStateOnClosing'";
  std::string first, checkpoint;
  for (int poll = 0; poll < 6000 && (checkpoint.empty() || checkpoint == first); ++poll) {
    usleep(20000);
    const std::string record = fs::exists(database) ? ReadOne(database, recordQuery) : "";
    if (first.empty()) first = record; else checkpoint = record;
  }
  ASSERT_FALSE(first.empty()) << ReadAll(folders.root / "first.err");
  ASSERT_NE(checkpoint, first) << "no checkpoint came";
  kill(game, SIGKILL);
  waitpid(game, nullptr, 0);
  const std::string walletOnFile = ReadOne(database, "SELECT group_concat(CreditId || '=' || CreditValue) FROM CreditsDAO");
  ASSERT_FALSE(walletOnFile.empty());

  const GameRun second = RunGame(folders.data, folders.config, folders.root / "second.err",
                                 {"--headless", "--frames", "900"});
  EXPECT_EQ(second.status, 0) << second.errors;
  EXPECT_EQ(ReadOne(database, "PRAGMA integrity_check"), "ok");
  const std::string prefs = ReadAll(folders.config / "prefs.json");
  EXPECT_NE(prefs.find("\"kx_cumulative_sessions\": 2"), std::string::npos) << prefs;
  // The intro was shown before the kill, and its flag is stored the moment it starts.
  EXPECT_NE(prefs.find("\"isFirstSession\": 0"), std::string::npos) << prefs;
  // Nothing grows in a game nobody played: the wallet is the last checkpoint's, paid nothing again.
  EXPECT_EQ(ReadOne(database, "SELECT group_concat(CreditId || '=' || CreditValue) FROM CreditsDAO"), walletOnFile);
}

TEST(MainTest, ASecondInstanceSaysSoAndLeavesTheDataFolderAlone) {
  const fs::path root = fs::temp_directory_path() / ("main_test_" + std::to_string(getpid()));
  fs::remove_all(root);
  const fs::path data = root / "data";
  fs::create_directories(data);
  fs::create_directories(root / "config");

  {
    // The first instance, as far as the second can tell.
    auto first = engine::InstanceLock::TryAcquire(data / kLockFile);
    ASSERT_TRUE(first);
    const auto before = Listing(data);
    const GameRun second = RunGame(data, root / "config", root / "second.err");
    EXPECT_EQ(second.status, 2);
    EXPECT_NE(second.errors.find("another instance of the game is using the data folder " + data.string()),
              std::string::npos)
        << second.errors;
    EXPECT_EQ(Listing(data), before);
  }

  const GameRun alone = RunGame(data, root / "config", root / "alone.err");
  EXPECT_EQ(alone.status, 0) << alone.errors;
  EXPECT_TRUE(fs::exists(data / "plumvale2.log"));
  EXPECT_TRUE(engine::InstanceLock::TryAcquire(data / kLockFile)) << "let go when the game ended";
  fs::remove_all(root);
}

}  // namespace
