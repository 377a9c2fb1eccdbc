/*
 * Checks AtomicFile::Write against a real temporary folder, once for writes that succeed and once
 * for a failing rename. Both tests list the folder afterwards, so a leftover temporary file shows
 * up as an extra name.
 */
#include "engine/atomic_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/log_capture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "atomic_file_test_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> Names(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Directory iteration has no specified order; sorting makes the comparison stable.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(AtomicFileTest, ReplacesContentsAndLeavesNoTemporary) {
  const fs::path file = dir_ / "nested" / "deeper" / "state.json";
  // The length is given because construction from the literal alone would stop at the zero byte,
  // leaving one character of four.
  const std::string binary("a\0b\xff", 4);
  // The first write has to create both folders. The next two are shorter than what they replace,
  // so surviving old bytes would show.
  for (const std::string& bytes : {std::string("first, longer contents"), std::string("2nd"), std::string(), binary}) {
    ASSERT_TRUE(AtomicFile::Write(file, bytes));
    EXPECT_EQ(Read(file), bytes);
    EXPECT_EQ(Names(file.parent_path()), std::vector<std::string>{"state.json"});
  }
}

TEST_F(AtomicFileTest, FailedWriteKeepsOldStateAndLeavesNoTemporary) {
  // A folder where the file should go: the final rename must fail.
  const fs::path blocked = dir_ / "blocked";
  // The inner folder lets the test see that the blocked target kept its contents.
  fs::create_directories(blocked / "inside");
  LogCapture log;
  EXPECT_FALSE(AtomicFile::Write(blocked, "data"));
  EXPECT_TRUE(log.Contains(LogType::Error, blocked.string()));
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"blocked"});
}

}  // namespace
}  // namespace engine
