/*
 * Runs Settings against a real settings.json in a temporary directory, one per test. The file is
 * cached, so a test that rewrites it has to call Reload before the next Get sees the new text.
 */
#include "engine/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/application.h"
#include "engine/json_text.h"
#include "engine/log_capture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, hence a mutable string that then holds the real path.
    std::string pattern = (fs::temp_directory_path() / "settings_test_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    Application::ResetForTests();
    Application::SetConfigPath(dir_);
    // Drops what an earlier test may have cached from another directory.
    Settings::Reload();
  }
  void TearDown() override {
    Settings::Reload();
    Application::ResetForTests();
    fs::remove_all(dir_);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk on return.
  void WriteSettings(const std::string& text) const { std::ofstream(dir_ / "settings.json", std::ios::binary) << text; }
  // {"settings_test_value": "t", "deep": [[...]]}, `depth` levels in all.
  static std::string Nested(int depth) {
    // The outer object is one level and the arrays supply the rest: depth 3 gives [[]] inside the
    // braces.
    return R"({"settings_test_value": "t", "deep": )" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
  }

  fs::path dir_;
};

TEST_F(SettingsTest, FileNestedPastTheDepthLimitIsSetAside) {
  // Exactly at the limit is still accepted; one more level is not.
  WriteSettings(Nested(JsonText::kMaxDepth));
  LogCapture log;
  EXPECT_EQ(Settings::Get("settings_test_value"), "t");
  EXPECT_EQ(log.Count(LogType::Error), 0u);

  WriteSettings(Nested(JsonText::kMaxDepth + 1));
  Settings::Reload();
  EXPECT_EQ(Settings::Get("settings_test_value"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogType::Error, "nests arrays and objects deeper than 64 levels"));
  EXPECT_FALSE(fs::exists(dir_ / "settings.json"));
  EXPECT_TRUE(fs::exists(dir_ / "settings.json.corrupt"));
  // A file written afresh is read again.
  WriteSettings(R"({"settings_test_value": "new"})");
  Settings::Reload();
  EXPECT_EQ(Settings::Get("settings_test_value"), "new");
}

TEST_F(SettingsTest, MalformedFileIsIgnoredAndKept) {
  // Cut off after the colon, so parsing fails, but unlike a file nested too deep it stays in
  // place.
  WriteSettings(R"({"settings_test_value": )");
  LogCapture log;
  EXPECT_EQ(Settings::Get("settings_test_value"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogType::Error, "is not a JSON object; ignoring it"));
  EXPECT_TRUE(fs::exists(dir_ / "settings.json"));
}

}  // namespace
}  // namespace engine
