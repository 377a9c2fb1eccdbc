#include "engine/instance_lock.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace engine {
namespace {

class InstanceLockTest : public ::testing::Test {
 protected:
  InstanceLockTest() {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  ~InstanceLockTest() override { std::filesystem::remove_all(folder); }

  // Another process tries the lock with nothing but system calls (safe after fork in a process
  // with threads): exits 0 when it got the lock, 1 when it is held, 2 when the file won't open.
  // With `hold`, it waits for the lock and keeps it until killed.
  pid_t Other(bool hold) const {
    const std::string file = path.string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int fd = ::open(file.c_str(), O_RDWR);
      if (fd < 0) ::_exit(2);
      if (::flock(fd, hold ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) ::_exit(1);
      if (hold) {
        for (;;) ::pause();
      }
      ::_exit(0);
    }
    return pid;
  }
  static int ExitCode(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("instance_lock_test_" + std::to_string(::getpid()));
  std::filesystem::path path = folder / "game.lock";
};

TEST_F(InstanceLockTest, OneHolderAtATimeInThisProcess) {
  auto first = InstanceLock::TryAcquire(path);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Path(), path);
  EXPECT_FALSE(InstanceLock::TryAcquire(path)) << "a second open file of the same lock";

  // Moving keeps the one lock; only the last owner lets go.
  InstanceLock moved = std::move(*first);
  first.reset();
  EXPECT_FALSE(InstanceLock::TryAcquire(path));
  {
    InstanceLock gone = std::move(moved);
  }
  EXPECT_TRUE(InstanceLock::TryAcquire(path));
}

TEST_F(InstanceLockTest, ShutsOutAnotherProcessUntilReleased) {
  {
    auto lock = InstanceLock::TryAcquire(path);
    ASSERT_TRUE(lock);
    EXPECT_EQ(ExitCode(Other(false)), 1);
  }
  EXPECT_EQ(ExitCode(Other(false)), 0);
}

TEST_F(InstanceLockTest, AHolderThatDiesLetsGoAndTheFileIsLeftAsItWas) {
  std::ofstream(path) << "kept";
  const pid_t holder = Other(true);
  // The holder takes the lock at its own pace; wait for it without a deadline of our own.
  while (auto early = InstanceLock::TryAcquire(path)) {
    early.reset();
    ASSERT_EQ(::waitpid(holder, nullptr, WNOHANG), 0) << "the holder ended without taking the lock";
    ::usleep(1000);
  }
  ::kill(holder, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  EXPECT_TRUE(InstanceLock::TryAcquire(path));
  std::string contents;
  std::getline(std::ifstream(path), contents);
  EXPECT_EQ(contents, "kept");
}

TEST_F(InstanceLockTest, CreatesAMissingFileAndFailsLoudlyWithoutAFolder) {
  EXPECT_TRUE(InstanceLock::TryAcquire(path));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_THROW(InstanceLock::TryAcquire(folder / "missing" / "game.lock"), std::system_error);
}

}  // namespace
}  // namespace engine
