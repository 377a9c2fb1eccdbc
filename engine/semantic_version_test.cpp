/*
 * Checks SemanticVersion from the outside: text goes in through Parse or TryParse, and the tests
 * look at how the results compare, what parts they hold and which input is turned down. Ordering
 * lists are written lowest first and handed to ExpectAscending, so adding a version means
 * inserting it at its rank. The other tests walk tables whose rows are independent, and each check
 * prints the text it was working on.
 */
#include "engine/semantic_version.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// Compares each entry with all later ones rather than just its neighbour, so an ordering that is
// not transitive fails too. Both directions and inequality are checked because == is built on <=>.
void ExpectAscending(const std::vector<const char*>& texts) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const SemanticVersion a = SemanticVersion::Parse(texts[i]);
    // Parsing the same text twice gives two separate objects, so this tests equality by value.
    EXPECT_EQ(a, SemanticVersion::Parse(texts[i])) << texts[i];
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const SemanticVersion b = SemanticVersion::Parse(texts[j]);
      EXPECT_LT(a, b) << texts[i] << " < " << texts[j];
      EXPECT_GT(b, a) << texts[j] << " > " << texts[i];
      EXPECT_NE(a, b) << texts[i] << " != " << texts[j];
    }
  }
}

TEST(SemanticVersionTest, PrecedenceFollowsTheStandardChain) {
  // Neighbours differ by one rule each: alpha before alpha.1 is the prefix rule, alpha.1 before
  // alpha.beta puts digits below letters, and beta.2 before beta.11 and 1.9.0 before 1.10.0 fail
  // if numbers are compared as text.
  ExpectAscending({"1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta", "1.0.0-beta.2",
                   "1.0.0-beta.11", "1.0.0-rc.1", "1.0.0", "1.0.1", "1.1.0", "1.9.0", "1.10.0",
                   "2.0.0", "10.0.0"});
  // Numeric identifiers of any length compare as numbers and sort below alphanumeric ones.
  ExpectAscending({"1.0.0-2", "1.0.0-10", "1.0.0-99999999999999999999", "1.0.0-1a", "1.0.0-A",
                   "1.0.0-a", "1.0.0-a.0", "1.0.0-a-b"});
}

TEST(SemanticVersionTest, EqualPrecedence) {
  // Pairs that differ in spelling or build metadata but not in rank. In 1.0.0-01 the leading zero
  // drops out because the identifier compares as a number.
  const std::pair<const char*, const char*> same[] = {
      {"1.0.0+build.1", "1.0.0+other"},
      {"1.0.0-rc.1+a", "1.0.0-rc.1"},
      {"1", "1.0.0"},
      {"v1.2", "1.2.0"},
      {"1.0.0-01", "1.0.0-1"},
      {"0", "0.0.0"},
  };
  for (const auto& [a, b] : same) {
    EXPECT_EQ(SemanticVersion::Parse(a), SemanticVersion::Parse(b)) << a << " == " << b;
    EXPECT_FALSE(SemanticVersion::Parse(a) < SemanticVersion::Parse(b)) << a << " < " << b;
  }
  EXPECT_EQ(SemanticVersion(), SemanticVersion::Parse("0.0.0"));
  EXPECT_EQ(SemanticVersion(1, 2), SemanticVersion::Parse("1.2"));
  // The build "b" is on one side only and must not affect equality.
  EXPECT_EQ(SemanticVersion(1, 2, 3, "rc.1", "b"), SemanticVersion::Parse("1.2.3-rc.1"));
}

TEST(SemanticVersionTest, LenientInput) {
  struct Case {
    const char* text;
    int major, minor, patch;
    const char* preRelease;
    const char* build;
    const char* canonical;
  };
  // The last column shows what ToString normalises: white space and the "v" go, missing numbers
  // become 0. In 1.0.0-x-y-z.-- only the first hyphen is a separator, the later ones belong to
  // identifiers. 2147483647 is the largest 32-bit int.
  const Case cases[] = {
      {"1", 1, 0, 0, "", "", "1.0.0"},
      {"1.2", 1, 2, 0, "", "", "1.2.0"},
      {"1.2.3", 1, 2, 3, "", "", "1.2.3"},
      {" \tv1.2.3 \r\n", 1, 2, 3, "", "", "1.2.3"},
      {"V2", 2, 0, 0, "", "", "2.0.0"},
      {"01.002.03", 1, 2, 3, "", "", "1.2.3"},
      {"1-rc", 1, 0, 0, "rc", "", "1.0.0-rc"},
      {"1.2+build.7", 1, 2, 0, "", "build.7", "1.2.0+build.7"},
      {"1.2.3-beta.1+exp.sha.5114f85", 1, 2, 3, "beta.1", "exp.sha.5114f85",
       "1.2.3-beta.1+exp.sha.5114f85"},
      {"1.0.0-x-y-z.--", 1, 0, 0, "x-y-z.--", "", "1.0.0-x-y-z.--"},
      {"2147483647.0.0", 2147483647, 0, 0, "", "", "2147483647.0.0"},
  };
  for (const auto& c : cases) {
    const auto version = SemanticVersion::TryParse(c.text);
    // ASSERT rather than EXPECT, since the lines below dereference the optional.
    ASSERT_TRUE(version.has_value()) << c.text;
    EXPECT_EQ(version->Major(), c.major) << c.text;
    EXPECT_EQ(version->Minor(), c.minor) << c.text;
    EXPECT_EQ(version->Patch(), c.patch) << c.text;
    EXPECT_EQ(version->PreRelease(), c.preRelease) << c.text;
    EXPECT_EQ(version->Build(), c.build) << c.text;
    EXPECT_EQ(version->ToString(), c.canonical) << c.text;
  }
}

TEST(SemanticVersionTest, BadInputIsRefused) {
  // Grouped roughly by cause: nothing to read, missing or surplus numbers, signs, stray characters
  // or inner spaces, empty identifiers, and numbers too large. 2147483648 is one past the largest
  // 32-bit int.
  const char* bad[] = {"",
                       "   ",
                       "v",
                       "vv1",
                       "1.",
                       ".1",
                       "1..2",
                       "1.2.",
                       "1.2.3.4",
                       "1.2.3.4-rc",
                       "-1.2.3",
                       "1.-2.3",
                       "1.2.3a",
                       "1.2.3 beta",
                       "1 .2.3",
                       "1.2.3-",
                       "1.2.3+",
                       "1.2.3-a..b",
                       "1.2.3-a.",
                       "1.2.3-a_b",
                       "1.2.3+a+b",
                       "1.2.3-+b",
                       "2147483648.0.0",
                       "1.99999999999.0",
                       "x.y.z"};
  // Both entry points must agree: an empty optional from one, an exception from the other.
  for (const char* text : bad) {
    EXPECT_FALSE(SemanticVersion::TryParse(text).has_value()) << '"' << text << '"';
    EXPECT_THROW(SemanticVersion::Parse(text), std::invalid_argument) << '"' << text << '"';
  }
  // EXPECT_THROW cannot look at the message, so this catches by hand to check that it quotes the
  // offending text.
  try {
    SemanticVersion::Parse("1.2.3.4");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("\"1.2.3.4\""), std::string::npos) << e.what();
  }
  // The constructor applies the same rules to parts passed separately.
  EXPECT_THROW(SemanticVersion(-1), std::invalid_argument);
  EXPECT_THROW(SemanticVersion(1, 0, 0, "a..b"), std::invalid_argument);
  EXPECT_THROW(SemanticVersion(1, 0, 0, "", "b c"), std::invalid_argument);
}

}  // namespace
}  // namespace engine
