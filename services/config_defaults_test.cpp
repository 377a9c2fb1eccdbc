/*
 * Builds the remote config's default values from JSON assets and checks how each kind of member
 * turns into text, which of two equal keys survives, that malformed assets throw with their own
 * name, and that the shipped defaults satisfy the validator. The first two tests write their
 * assets into the harness's data folder; the last writes none and so reads what ships.
 */
#include "services/config_defaults.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log_capture.h"
#include "engine/test_harness.h"
#include "foundation/fake_logger.h"
#include "services/remote_config_validator.h"
#include "services/remote_data_fixture.h"

namespace KorvixGames::Firebase {
namespace {

using ::testing::HasSubstr;

// Compares whole messages, so that an exact count also catches a warning logged twice.
int CountOf(const engine::LogCapture& log, const std::string& message) {
  int count = 0;
  for (const auto& entry : log.Entries()) count += entry.message == message ? 1 : 0;
  return count;
}

TEST(ConfigDefaultsTest, EveryMemberBecomesTheTextOfItsKindAndTheFirstOfARepeatedKeyWins) {
  engine::TestHarness harness;
  RemoteDataFolder data(harness.PersistentDataPath());
  data.Default("A", R"({"delay": 300, "ratio": 0.5, "on": true, "name": "plain", "record": {"x": 1}, "twice": 1, "twice": 2})");
  // Here delay repeats across assets rather than inside one: 300 from A must survive the 9 from B,
  // with one warning for it.
  data.Default("B", R"({"delay": 9, "list": [1, 2]})");
  engine::LogCapture log;

  const auto values = ConfigDefaults::Build("RemoteConfig");

  EXPECT_EQ(values.at("delay"), "300");
  EXPECT_EQ(values.at("ratio"), "0.5");
  EXPECT_EQ(values.at("on"), "true");
  EXPECT_EQ(values.at("name"), "plain");
  EXPECT_EQ(nlohmann::json::parse(values.at("record")), nlohmann::json::parse(R"({"x": 1})"));
  EXPECT_THAT(values.at("record"), HasSubstr("\n")) << "records are kept indented";
  EXPECT_EQ(values.at("twice"), "1");
  EXPECT_EQ(nlohmann::json::parse(values.at("list")), nlohmann::json::parse("[1, 2]"));
  EXPECT_EQ(CountOf(log, "[RemoteConfig] Remote config: key [twice] is duplicated in default values!"), 1);
  EXPECT_EQ(CountOf(log, "[RemoteConfig] Remote config: key [delay] is duplicated in default values!"), 1);
}

TEST(ConfigDefaultsTest, AnAssetThatIsNotAJsonObjectFailsNamingIt) {
  engine::TestHarness harness;
  RemoteDataFolder data(harness.PersistentDataPath());
  // The first text is valid JSON but an array; the second breaks off inside an object. Both must
  // throw.
  for (const char* text : {"[1, 2]", "{\"a\": "}) {
    data.Default("Broken", text);
    try {
      ConfigDefaults::Build("RemoteConfig");
      // Reached only when Build did not throw.
      ADD_FAILURE() << text;
    } catch (const std::runtime_error& e) {
      EXPECT_THAT(e.what(), HasSubstr("RemoteConfig/Broken")) << text;
    }
  }
}

// A shipped default that broke its own schema would reject every remote set.
TEST(ConfigDefaultsTest, TheShippedDefaultsHoldEveryKeyAndPassTheirSchemas) {
  engine::TestHarness harness;
  const auto values = ConfigDefaults::Build("RemoteConfig");
  for (const char* key : {"AdAvailabilityConfig", "game_ads_remote_config", "free-gacha-delay", "local-notification-configs", "Survey"}) {
    EXPECT_TRUE(values.count(key)) << key;
  }
  auto logger = std::make_shared<plumtest::FakeLogger>();
  RemoteConfigValidator validator(logger);
  validator.Init();
  // Validate takes pairs rather than a map; on failure the last logged line explains the
  // rejection.
  EXPECT_TRUE(validator.Validate(std::vector<std::pair<std::string, std::string>>(values.begin(), values.end())))
      << (logger->lines.empty() ? "" : logger->lines.back().message);
}

}  // namespace
}  // namespace KorvixGames::Firebase
