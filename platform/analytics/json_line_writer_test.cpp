/*
 * Checks the line writer by parsing its output with nlohmann::json and comparing values, not text,
 * so escaping may change form as long as the meaning holds. The cases cover string bytes, extreme
 * doubles and object nesting, including objects left for Take to close.
 */
#include "platform/analytics/json_line_writer.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace platform {
namespace {

TEST(JsonLineWriterTest, TextsOfAnyBytesReadBackAsTheirUtf8WithBadBytesReplaced) {
  // The explicit length 9 keeps the embedded NUL, where a plain literal would end the string.
  // Replacement goes byte by byte: the cut \xE2\x9C gives two U+FFFD, the encoded surrogate three.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"plain", "plain"},
      {"quote \" and backslash \\", "quote \" and backslash \\"},
      {"lines\nand\ttabs\r", "lines\nand\ttabs\r"},
      {std::string("nul\0bell\x07", 9), std::string("nul\0bell\x07", 9)},
      {"acentuação ✓ 🌳", "acentuação ✓ 🌳"},
      {"bad \xff byte", "bad \xEF\xBF\xBD byte"},
      {"cut \xE2\x9C", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& [text, expected] : cases) {
    const std::string line = JsonLineWriter().Text("k", text).Take();
    EXPECT_EQ(nlohmann::json::parse(line)["k"], expected) << line;
  }
}

TEST(JsonLineWriterTest, NumbersReadBackExactlyAndAlwaysWithAFraction) {
  // 5e-324 is the smallest positive double, and 3.0 covers the added ".0".
  for (const double value : {3.0, -0.5, 0.1, 1.25e12, 1e300, 5e-324, 123456789.125}) {
    const auto read = nlohmann::json::parse(JsonLineWriter().Number("n", value).Take())["n"];
    EXPECT_TRUE(read.is_number_float()) << value;
    EXPECT_EQ(read.get<double>(), value);
  }
  for (const double value : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_TRUE(nlohmann::json::parse(JsonLineWriter().Number("n", value).Take())["n"].is_null());
  }
}

TEST(JsonLineWriterTest, NestedObjectsAreClosedInOrderAndByTake) {
  JsonLineWriter writer;
  // The member after EndObject checks that the comma comes back once the inner object is closed.
  writer.Text("call", "LogEvent").BeginObject("parameters").Number("a", 1).Bool("b", true).EndObject().Text("after", "x");
  EXPECT_EQ(nlohmann::json::parse(writer.Take()),
            (nlohmann::json{{"call", "LogEvent"}, {"parameters", {{"a", 1.0}, {"b", true}}}, {"after", "x"}}));
  EXPECT_EQ(nlohmann::json::parse(JsonLineWriter().BeginObject("open").Text("k", "v").Take()),
            (nlohmann::json{{"open", {{"k", "v"}}}}));
}

}  // namespace
}  // namespace platform
