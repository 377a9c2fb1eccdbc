/*
 * Checks the logger and its configuration together. The filter tests build a Logger from
 * QuestConfig and read what reached the engine log through a LogCapture. The others compare the
 * exception text, provoke the duplicate-tag error, parse good and bad JSON, and load the real
 * asset.
 */
#include "foundation/logger.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log_capture.h"

namespace KorvixGames {
namespace {

using engine::LogCapture;
using engine::LogType;

// Starts from the default package tags and adds a game tag with only its warnings off, so a single
// configuration covers allowed and blocked levels.
LoggerConfig QuestConfig(bool production) {
  LoggerConfig config = LoggerConfig::NewAsset();
  GameActiveTag quest;
  quest.Tag = "Quest";
  quest.IsWarningLogActive = false;
  config.GameActiveTags.push_back(quest);
  config.LogOnProductionEnvironment = production;
  return config;
}

TEST(LoggerTest, TagSwitchesAndProductionSwitch) {
  struct Case {
    const char* name;
    bool production;
    LogType level;
    std::string tag;
    std::vector<LogCapture::Entry> expected;
  };
  // "Storage" has no entry in this configuration. The first case is therefore silenced by the
  // production switch alone, and the fourth shows the same tag and level passing once it is on.
  const std::vector<Case> cases = {
      {"production off silences all", false, LogType::Error, "Storage", {}},
      {"switched-off warning", true, LogType::Warning, "Quest", {}},
      {"plain log under a game tag", true, LogType::Log, "Quest", {{LogType::Log, "[Quest]hello"}}},
      {"tag without entry is written", true, LogType::Error, "Storage", {{LogType::Error, "[Storage]hello"}}},
      {"package tag", true, LogType::Warning, "Ads", {{LogType::Warning, "[Ads]hello"}}},
  };
  for (const auto& c : cases) {
    engine::Log::SetStderrEnabled(false);
    LogCapture capture;
    Logger logger(QuestConfig(c.production));
    if (c.level == LogType::Log) logger.Log(c.tag, "hello");
    if (c.level == LogType::Warning) logger.LogWarning(c.tag, "hello");
    if (c.level == LogType::Error) logger.LogError(c.tag, "hello");
    auto entries = capture.Entries();
    // Restored before the assertion, because a failing ASSERT_EQ leaves the test at once and would
    // keep stderr muted for later tests.
    engine::Log::SetStderrEnabled(true);
    // Must be fatal: the loop below indexes both lists by the captured size.
    ASSERT_EQ(entries.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].type, c.expected[i].type) << c.name;
      EXPECT_EQ(entries[i].message, c.expected[i].message) << c.name;
    }
  }
}

TEST(LoggerTest, EnumTagUsesMemberName) {
  LogCapture capture;
  Logger logger(QuestConfig(true));
  logger.LogError(PackageLogTags::RemoteConfig, "x");
  EXPECT_TRUE(capture.Contains(LogType::Error, "[RemoteConfig]x"));
}

TEST(LoggerTest, ExceptionIsFramedWithInnerExceptions) {
  std::string text;
  try {
    try {
      throw std::runtime_error("inner failure");
    } catch (...) {
      // Throws a type derived from both logic_error and nested_exception. The expected text holds
      // its libstdc++ name, so it depends on that library.
      std::throw_with_nested(std::logic_error("outer failure"));
    }
  } catch (const std::exception& e) {
    text = Logger::FormatException(e);
  }
  const std::string expected =
      "--- !! Start of Exception Stack !! ---\n\n"
      "outer failure\n  at std::_Nested_exception<std::logic_error>\n\n"
      "inner failure\n  at std::runtime_error\n\n"
      "--- !! End of Exception Stack !! ---";
  EXPECT_EQ(text, expected);
}

TEST(LoggerTest, DuplicateTagFailsConstruction) {
  LoggerConfig config = LoggerConfig::NewAsset();
  // Repeats the first default entry, which is Ads, so the second insertion under that name fails.
  config.PackagesActiveTags.push_back(config.PackagesActiveTags.front());
  EXPECT_THROW(Logger{config}, std::invalid_argument);
}

TEST(LoggerConfigTest, ReadsAssetJsonAndRejectsBadMembers) {
  // Each entry sets one switch only, so the checks also cover the default of a switch that is
  // absent.
  auto good = nlohmann::ordered_json::parse(R"({
    "PackagesActiveTags": [{"Tag": "Storage", "IsLogActive": false}],
    "GameActiveTags": [{"Tag": "Quest", "IsErrorLogActive": false}],
    "LogOnProductionEnvironment": true})");
  auto config = LoggerConfig::FromJson(good);
  ASSERT_EQ(config.PackagesActiveTags.size(), 1u);
  EXPECT_EQ(config.PackagesActiveTags[0].Tag, PackageLogTags::Storage);
  EXPECT_FALSE(config.PackagesActiveTags[0].IsLogActive);
  EXPECT_TRUE(config.PackagesActiveTags[0].IsWarningLogActive);
  EXPECT_FALSE(config.GameActiveTags.at(0).IsErrorLogActive);
  EXPECT_TRUE(config.LogOnProductionEnvironment);

  // The three inputs are a number in place of a boolean, an unknown package tag, and an object in
  // place of an array.
  for (const char* bad : {R"({"LogOnProductionEnvironment": 1})", R"({"PackagesActiveTags": [{"Tag": "Nope"}]})",
                          R"({"GameActiveTags": {}})"}) {
    EXPECT_THROW(LoggerConfig::FromJson(nlohmann::ordered_json::parse(bad)), std::runtime_error) << bad;
  }
}

TEST(LoggerConfigTest, ShippedAssetLogsEverything) {
  auto config = LoggerConfig::Load();
  ASSERT_TRUE(config.has_value());
  EXPECT_TRUE(config->LogOnProductionEnvironment);
  // Also proves that the asset lists no tag twice.
  EXPECT_NO_THROW(Logger{*config});
}

}  // namespace
}  // namespace KorvixGames
