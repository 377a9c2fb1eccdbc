#include "services/schema_required_fixer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace KorvixGames::Firebase {
namespace {

using Json = nlohmann::ordered_json;

TEST(SchemaRequiredFixerTest, MovesRequiredListsOntoTheirPropertiesAtEveryDepth) {
  const std::vector<std::pair<const char*, const char*>> cases{
      // The shape of every remote-value schema.
      {R"({"type":"object","properties":{"free-gacha-delay":{"type":"number"}},"required":["free-gacha-delay"]})",
       R"({"type":"object","properties":{"free-gacha-delay":{"type":"number","required":true}}})"},
      // Nested objects, and objects inside array items, single or as a tuple.
      {R"({"type":"object","properties":{"a":{"type":"object","properties":{"b":{"type":"string"}},"required":["b"]}}})",
       R"({"type":"object","properties":{"a":{"type":"object","properties":{"b":{"type":"string","required":true}}}}})"},
      {R"({"type":"array","items":{"type":"object","properties":{"id":{}},"required":["id"]}})",
       R"({"type":"array","items":{"type":"object","properties":{"id":{"required":true}}}})"},
      {R"({"type":"array","items":[{"type":"object","properties":{"x":{}},"required":["x"]},{"type":"string"}]})",
       R"({"type":"array","items":[{"type":"object","properties":{"x":{"required":true}}},{"type":"string"}]})"},
      // A listed name without a property is skipped; the list goes all the same.
      {R"({"type":"object","properties":{"a":{}},"required":["a","missing"]})",
       R"({"type":"object","properties":{"a":{"required":true}}})"},
      {R"({"type":"object","required":["a"]})", R"({"type":"object"})"},
      // Left alone: a non-array "required", another type, a list of types, no type.
      {R"({"type":"object","properties":{"a":{}},"required":true})", R"({"type":"object","properties":{"a":{}},"required":true})"},
      {R"({"type":"string","required":["a"]})", R"({"type":"string","required":["a"]})"},
      {R"({"type":["object","null"],"properties":{"a":{}},"required":["a"]})",
       R"({"type":["object","null"],"properties":{"a":{}},"required":["a"]})"},
      {R"({"properties":{"a":{}},"required":["a"]})", R"({"properties":{"a":{}},"required":["a"]})"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(Json::parse(SchemaRequiredFixer::FixRequiredElements(input)), Json::parse(expected)) << input;
  }
}

TEST(SchemaRequiredFixerTest, RefusesTextThatIsNotAJsonObject) {
  EXPECT_THROW(SchemaRequiredFixer::FixRequiredElements("{"), nlohmann::json::parse_error);
  EXPECT_THROW(SchemaRequiredFixer::FixRequiredElements("[1]"), std::invalid_argument);
}

}  // namespace
}  // namespace KorvixGames::Firebase
