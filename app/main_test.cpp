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

extern char** environ;

namespace {

namespace fs = std::filesystem;

// What main() locks; kept in step with app/main.cpp by this test.
constexpr const char* kLockFile = "plumvale2.lock";

struct GameRun {
  int status = -1;
  std::string errors;
};

// Runs the game headless for a frame on `data`, its stderr caught in `errorsFile`.
GameRun RunGame(const fs::path& data, const fs::path& config, const fs::path& errorsFile) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("PLUMVALE_DATA_DIR=", 0) != 0 && entry.rfind("PLUMVALE_CONFIG_DIR=", 0) != 0) env.push_back(entry);
  }
  env.push_back("PLUMVALE_DATA_DIR=" + data.string());
  env.push_back("PLUMVALE_CONFIG_DIR=" + config.string());
  std::vector<char*> envp;
  for (auto& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string exe = PLUMVALE2_EXE;
  std::string headless = "--headless", framesFlag = "--frames", frames = "1";
  char* argv[] = {exe.data(), headless.data(), framesFlag.data(), frames.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  GameRun run;
  if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data()) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream in(errorsFile);
  run.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return run;
}

std::map<std::string, std::uintmax_t> Listing(const fs::path& folder) {
  std::map<std::string, std::uintmax_t> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files[entry.path().lexically_relative(folder).string()] = entry.is_regular_file() ? entry.file_size() : 0;
  return files;
}

TEST(MainTest, TheGameStartsByAskingTheConsentPlatform) {
  const fs::path root = fs::temp_directory_path() / ("main_test_consent_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "data");
  fs::create_directories(root / "config");
  const GameRun run = RunGame(root / "data", root / "config", root / "run.err");
  EXPECT_EQ(run.status, 0) << run.errors;
  std::ifstream calls(root / "data" / "platform" / "consent" / "calls.jsonl");
  std::string first;
  std::getline(calls, first);
  EXPECT_EQ(first.rfind(R"({"call":"RequestConsentInfoUpdate")", 0), 0u) << first;
  fs::remove_all(root);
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
