/*
 * Checks the schema checker from three sides: its verdicts against the official draft 3 suite read
 * from disk, its refusal of schemas it cannot apply, and the wording and order of its messages.
 * The suite test walks from file to schema group to instance, building one checker per group and
 * reusing it for the group's instances. The other two tests carry their schemas inline as raw
 * string literals and need no files.
 */
#include "services/json_schema_draft3.h"

#include <filesystem>
#include <fstream>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace KorvixGames::Firebase {
namespace {

using Json = JsonSchemaDraft3::Json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A file that cannot be opened reads as empty input, on which parse throws, so the test fails
// instead of going on with no groups.
Json ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  return Json::parse(in);
}

// The official JSON Schema Test Suite, draft 3: every case of every keyword the checker supports
// must agree; every schema of a file about an unsupported keyword must be refused.
TEST(JsonSchemaDraft3Test, AgreesWithTheOfficialSuiteForEveryKeywordItSupports) {
  const std::filesystem::path folder = std::filesystem::path(PLUM_JSON_SCHEMA_TEST_SUITE_DIR) / "tests" / "draft3";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  const std::set<std::string> unsupported{"ref.json", "refRemote.json"};

  // directory_iterator gives entries in no fixed order and does not enter subfolders; the sorted
  // set makes failures appear in file name order on each run.
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".json") files.insert(entry.path().filename().string());
  }
  // A folder with few or no files would let the loops below pass without checking anything.
  ASSERT_GE(files.size(), 20u);
  int cases = 0;
  for (const auto& file : files) {
    for (const auto& group : ReadFile(folder / file)) {
      const std::string where = file + " / " + group["description"].get<std::string>();
      if (unsupported.count(file) != 0) {
        EXPECT_THROW(JsonSchemaDraft3 schema(group["schema"]), SchemaError) << where;
        continue;
      }
      // The checker has no default constructor; optional lets it be built inside the try and used
      // after it.
      std::optional<JsonSchemaDraft3> schema;
      try {
        schema.emplace(group["schema"]);
      } catch (const SchemaError& error) {
        ADD_FAILURE() << where << ": " << error.what();
        continue;
      }
      for (const auto& test : group["tests"]) {
        const auto messages = schema->Validate(test["data"]);
        EXPECT_EQ(messages.empty(), test["valid"].get<bool>())
            << where << " / " << test["description"].get<std::string>() << "\n"
            << ::testing::PrintToString(messages);
        ++cases;
      }
    }
  }
  // Counts instances really compared, since refused groups never reach the counter; exactly 200
  // still fails.
  EXPECT_GT(cases, 200);
}

TEST(JsonSchemaDraft3Test, RefusesSchemasItCannotApplyNamingTheKeyword) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {R"({"$ref": "#"})", "\"$ref\" is not supported"},
      {R"({"properties": {"a": {"format": "date-time"}}})", "#/properties/a: keyword \"format\" is not supported"},
      {R"({"minimum": "3"})", "\"minimum\" must be a number"},
      {R"({"type": "decimal"})", "\"type\" names an unknown type"},
      {R"({"pattern": "("})", "\"pattern\" is not a valid regular expression"},
      {R"({"required": ["a"]})", "\"required\" must be a boolean"},
      {R"([1])", "must be an object"},
  };
  for (const auto& [text, expected] : cases) {
    try {
      JsonSchemaDraft3 schema(Json::parse(text));
      ADD_FAILURE() << text << " was accepted";
    } catch (const SchemaError& error) {
      EXPECT_THAT(error.what(), HasSubstr(expected)) << text;
    }
  }
}

TEST(JsonSchemaDraft3Test, MessagesSayWhereAndWhatFailed) {
  const JsonSchemaDraft3 schema(Json::parse(R"({
    "type": "object",
    "properties": {
      "Delay": {"type": "number", "minimum": 0},
      "Items": {"type": "array", "items": {"type": "string"}},
      "Id": {"type": "string", "required": true}
    }
  })"));
  // -1 is below 0, the element at index 1 is a number, and the missing "Id" is reported at the
  // enclosing object "#". ElementsAre also fixes the order, which here follows the schema's
  // properties.
  EXPECT_THAT(schema.Validate(Json::parse(R"({"Delay": -1, "Items": ["a", 2]})")),
              ElementsAre("#/Delay: below the minimum 0.0", "#/Items/1: expected string, found integer",
                          "#: required property \"Id\" is missing"));
  EXPECT_TRUE(schema.Validate(Json::parse(R"({"Delay": 3, "Items": [], "Id": "x"})")).empty());
}

}  // namespace
}  // namespace KorvixGames::Firebase
