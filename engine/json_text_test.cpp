/*
 * Checks the depth count on texts of known nesting, then that Parse accepts exactly the limit and
 * refuses one level more.
 */
#include "engine/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Nested(2) is [[]], valid JSON that is exactly as deep as asked.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonTextTest, DepthCountsArraysAndObjectsButNotStrings) {
  struct Case {
    std::string text;
    int depth;
  };
  // In the third row object, array and object make 3; the sibling "b" reaches just 2, and the
  // deepest branch counts.
  const Case cases[] = {
      {"5", 0},
      {"[]", 1},
      {R"({"a": [{}], "b": {}})", 3},
      {R"("[[[{{{")", 0},
      {R"(["\"[[", 1])", 1},          // an escaped quote does not end the string
      {R"(["\\", [[]]])", 3},         // an escaped backslash does
      {R"({"a": "}}}]]]", "b": [[]]})", 3},
      {Nested(10'000), JsonText::kMaxDepth + 1},  // counting stops past the limit
  };
  for (const auto& c : cases) EXPECT_EQ(JsonText::Depth(c.text), c.depth) << c.text.substr(0, 40);
}

TEST(JsonTextTest, ParseRefusesNestingPastTheLimit) {
  EXPECT_EQ(JsonText::Parse(Nested(JsonText::kMaxDepth)).dump(), Nested(JsonText::kMaxDepth));
  EXPECT_THROW(JsonText::Parse(Nested(JsonText::kMaxDepth + 1)), JsonTooDeepError);
  EXPECT_THROW(JsonText::Parse(R"({"x": )" + Nested(10'000) + "}"), JsonTooDeepError);
  // Shallow but cut short, so it passes the depth check and the library's own error comes through.
  EXPECT_THROW(JsonText::Parse("[1,"), nlohmann::json::parse_error);
}

}  // namespace
}  // namespace engine
