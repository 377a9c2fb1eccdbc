/*
 * Runs the validator on real schema files in a folder of its own and reads its verdicts back
 * through a fake logger. The fixture writes two good schemas, and each test then builds a
 * validator and calls Init before it validates. Between them the tests cover single values,
 * several bad values at once, and schemas that make Init throw.
 */
#include "services/remote_config_validator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/test_harness.h"
#include "foundation/fake_logger.h"
#include "services/remote_data_fixture.h"

namespace KorvixGames::Firebase {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using Values = std::vector<std::pair<std::string, std::string>>;

// Both schemas describe an object around the value, with the key as its required property, since
// the validator wraps each value that way.
constexpr const char* kDelaySchema =
    R"({"type": "object", "properties": {"free-gacha-delay": {"type": "number"}}, "required": ["free-gacha-delay"]})";
constexpr const char* kSurveySchema =
    R"({"type": "object", "properties": {"Survey": {"type": "object", "properties": {"Version": {"type": "integer"}}, "required": ["Version"]}}, "required": ["Survey"]})";

class RemoteConfigValidatorTest : public ::testing::Test {
 protected:
  // Runs before the test body, so both files are in place when Init loads the folder.
  RemoteConfigValidatorTest() {
    data.Schema("free-gacha-delay", kDelaySchema);
    data.Schema("Survey", kSurveySchema);
  }
  // Filters by level, so lines of other levels do not disturb the counts.
  std::vector<plumtest::FakeLogger::Line> Warnings() const {
    std::vector<plumtest::FakeLogger::Line> warnings;
    for (const auto& line : logger->lines)
      if (line.level == plumtest::FakeLogger::Level::Warning) warnings.push_back(line);
    return warnings;
  }

  engine::TestHarness harness;
  // Declared after the harness because it needs the harness's path; it also goes first and
  // restores the data path while the harness still exists.
  RemoteDataFolder data{harness.PersistentDataPath()};
  std::shared_ptr<plumtest::FakeLogger> logger = std::make_shared<plumtest::FakeLogger>();
};

TEST_F(RemoteConfigValidatorTest, EachValueWithASchemaIsCheckedAndOneBadValueRejectsTheSet) {
  RemoteConfigValidator validator(logger);
  validator.Init();
  // 300 parses as a number and "300" in quotes as a string, while abc does not parse at all. The
  // Survey value is good JSON without Version. The text of no-schema-key is not JSON either, yet
  // it passes because no schema has that name.
  const std::vector<std::tuple<Values, bool, std::vector<std::string>>> cases{
      {{{"free-gacha-delay", "300"}}, true, {}},
      {{{"free-gacha-delay", "\"300\""}}, false, {"Remote value [free-gacha-delay] rejected:", "expected number, found string"}},
      {{{"free-gacha-delay", "abc"}}, false, {"Remote value [free-gacha-delay] rejected:", "parse error"}},
      {{{"Survey", R"({"Url": "https://x"})"}}, false, {"required property \"Version\" is missing"}},
      {{{"no-schema-key", "anything at all"}, {"free-gacha-delay", "1.5"}}, true, {}},
  };
  for (const auto& [values, passes, fragments] : cases) {
    // The logger serves all cases, so lines of an earlier case would break the count of one
    // warning.
    logger->lines.clear();
    EXPECT_EQ(validator.Validate(values), passes) << values[0].second;
    if (passes) {
      EXPECT_TRUE(Warnings().empty());
      continue;
    }
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0].tag, "RemoteConfig");
    EXPECT_THAT(Warnings()[0].message, StartsWith("RemoteConfig Rejected with message:Remote value ["));
    for (const auto& fragment : fragments) EXPECT_THAT(Warnings()[0].message, HasSubstr(fragment));
  }
}

TEST_F(RemoteConfigValidatorTest, EveryBadKeyIsListedInOneWarning) {
  RemoteConfigValidator validator(logger);
  validator.Init();
  // The first value is a string where a number is due; the second is an object without Version.
  // The first failure must not end the loop over the values.
  EXPECT_FALSE(validator.Validate(Values{{"free-gacha-delay", "\"x\""}, {"Survey", "{}"}}));
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_THAT(Warnings()[0].message, HasSubstr("Remote value [free-gacha-delay] rejected:"));
  EXPECT_THAT(Warnings()[0].message, HasSubstr("Remote value [Survey] rejected:"));
}

TEST_F(RemoteConfigValidatorTest, ASchemaItCannotApplyFailsInitNamingTheAssetAndKeyword) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {R"({"type": "object", "properties": {"x": {"$ref": "#"}}})", "keyword \"$ref\" is not supported"},
      {"[1]", "a schema must be a JSON object"},
      {"{", "parse error"},
  };
  for (const auto& [schema, expected] : cases) {
    // Each round overwrites the same Broken file, and a new validator reads it next to the two
    // good schemas.
    data.Schema("Broken", schema);
    RemoteConfigValidator validator(logger);
    try {
      validator.Init();
      // Reached only when Init did not throw.
      ADD_FAILURE() << schema;
    } catch (const std::exception& e) {
      EXPECT_THAT(e.what(), HasSubstr("RemoteConfigSchema/Broken")) << schema;
      EXPECT_THAT(e.what(), HasSubstr(expected)) << schema;
    }
  }
}

}  // namespace
}  // namespace KorvixGames::Firebase
