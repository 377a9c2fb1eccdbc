/*
 * Checks how JsonFields treats numbers at and beyond the range of the target type, comparing
 * either the value or the exact error text. ReadAs turns both outcomes into a string, so one table
 * can cover several types and mix good input with bad. The array test hands the same integer check
 * to ReadArray, where the error also has to name the index.
 */
#include "engine/json_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Reads member "M" of {"M": <text>} as a T; the value as text, or the error.
template <typename T>
std::string ReadAs(const std::string& text) {
  // The text goes in unquoted, so a row decides the JSON type itself: 7 is a number, while "7"
  // with its quotes is a string. JsonFields keeps a reference to the record, which therefore has
  // to outlive it.
  const Json record = Json::parse(R"({"M": )" + text + "}");
  T field{};
  try {
    JsonFields(record, "Configs/Asset").Read("M", field);
  } catch (const JsonRecordError& e) {
    return e.what();
  }
  return std::to_string(field);
}

TEST(JsonFieldsTest, NumbersOutsideTheMembersRangeAreErrorsNamingAssetAndMember) {
  struct Case {
    // Holds one instantiation of ReadAs, so rows for different types fit in one table.
    std::function<std::string(const std::string&)> read;
    std::string text;
    std::string expected;
  };
  const std::string intRange = "Configs/Asset.M: expected an integer from -2147483648 to 2147483647, found ";
  // Rows sit on both sides of a limit: 2147483647 fits an int, 2147483648 does not. 3.7 and 5e55
  // parse as floating point and fail before any range is looked at, so their message gives none.
  // 3.5e38 fits a double but exceeds the largest float, about 3.4028e38.
  const std::vector<Case> cases = {
      {ReadAs<int>, "2147483647", "2147483647"},
      {ReadAs<int>, "-2147483648", "-2147483648"},
      {ReadAs<int>, "2147483648", intRange + "2147483648"},
      {ReadAs<int>, "-2147483649", intRange + "-2147483649"},
      {ReadAs<int>, "4294967297", intRange + "4294967297"},    // 1 modulo 2^32
      {ReadAs<int>, "-4294967295", intRange + "-4294967295"},  // 1 modulo 2^32
      {ReadAs<int>, "3.7", "Configs/Asset.M: expected an integer"},
      {ReadAs<int>, "5e55", "Configs/Asset.M: expected an integer"},
      {ReadAs<int>, "\"7\"", "Configs/Asset.M: expected an integer"},
      {ReadAs<std::uint32_t>, "4294967295", "4294967295"},
      {ReadAs<std::uint32_t>, "-1", "Configs/Asset.M: expected an integer from 0 to 4294967295, found -1"},
      {ReadAs<std::int64_t>, "9223372036854775807", "9223372036854775807"},
      {ReadAs<std::int64_t>, "9223372036854775808",
       "Configs/Asset.M: expected an integer from -9223372036854775808 to 9223372036854775807, found 9223372036854775808"},
      {ReadAs<std::uint64_t>, "18446744073709551615", "18446744073709551615"},
      {ReadAs<float>, "3.4e38", std::to_string(3.4e38f)},
      {ReadAs<float>, "3.5e38", "Configs/Asset.M: expected a finite number"},
      {ReadAs<float>, "1e300", "Configs/Asset.M: expected a finite number"},
      {ReadAs<double>, "1e300", std::to_string(1e300)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.read(c.text), c.expected) << c.text;
}

TEST(JsonFieldsTest, ArrayElementsReadAsIntegersKeepTheirRange) {
  // The last element is 2^32 + 20, which would read as a plausible 20 if it wrapped.
  const Json record = Json::parse(R"({"Levels": [10, 2147483647, 4294967316]})");
  std::vector<int> levels;
  try {
    JsonFields(record, "Configs/Milestones").ReadArray("Levels", levels, &JsonFields<Json>::Integer<int>);
    ADD_FAILURE() << "no error";
  } catch (const JsonRecordError& e) {
    EXPECT_STREQ(e.what(),
                 "Configs/Milestones.Levels[2]: expected an integer from -2147483648 to 2147483647, found 4294967316");
  }
}

}  // namespace
}  // namespace engine
