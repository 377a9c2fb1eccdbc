/*
 * Checks the stderr message for a log file that cannot be opened, then that a good file receives
 * its lines with nothing said on stderr.
 */
#include "engine/log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(LogTest, ALogFileThatCannotBeOpenedIsSaidOnceOnStderr) {
  std::string pattern = (fs::temp_directory_path() / "log_test_XXXXXX").string();
  // mkdtemp overwrites the X characters in place, so the pattern must be a writable string.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;

  testing::internal::CaptureStderr();
  // Opening a stream creates a file but not its parent folder, so this fails.
  Log::SetFile(dir / "missing folder" / "game.log");
  const std::string failed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(failed, "[Error] Log: cannot open the log file " + (dir / "missing folder" / "game.log").string() +
                        ": No such file or directory; logging goes on without it\n");

  testing::internal::CaptureStderr();
  Log::SetFile(dir / "game.log");
  Log::SetStderrEnabled(false);
  Log::Info("to the file");
  Log::SetStderrEnabled(true);
  // Closes the file and detaches the log from a folder about to be deleted.
  Log::SetFile({});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  std::ifstream in(dir / "game.log");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "[Log] to the file\n");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
