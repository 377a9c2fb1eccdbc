/*
 * Pins the exact text of abbreviated amounts: scaling and suffix, custom formats, unusual doubles
 * and the separators of the device language. The abbreviator keeps the culture it finds in static
 * state, so the fixture sets a language and clears that state around each test. Without this,
 * results would depend on which test ran first.
 */
#include "foundation/currency_abbreviator.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/application.h"

namespace Plumvale2::Utils {
namespace {

class CurrencyAbbreviatorTest : public testing::Test {
 protected:
  void SetUp() override { UseLanguage(engine::SystemLanguage::English); }
  void TearDown() override {
    engine::Application::SetSystemLanguage(std::nullopt);
    CurrencyAbbreviator::ResetCultureForTests();
  }
  // The reset must go with the language change: a culture kept from an earlier call would
  // otherwise still be used.
  static void UseLanguage(engine::SystemLanguage language) {
    engine::Application::SetSystemLanguage(language);
    CurrencyAbbreviator::ResetCultureForTests();
  }
};

struct Case {
  double value;
  std::string text;
};

TEST_F(CurrencyAbbreviatorTest, ScalesToThePowerOfAThousandWithTwoDecimals) {
  // From 1e15 up the suffix index is exponent / 3 - 5. For 4.2e92 it is 30 - 5 = 25, "az", and 92
  // % 3 = 2 leaves 420; for 2e93 it is 26, which moves the first letter on, "ba". The largest
  // double has exponent 308: index 97 = 3 * 26 + 19, "dt".
  const std::vector<Case> cases = {
      {0, "0.00 "},  // the empty suffix keeps its blank
      {1.5, "1.50 "},
      {999, "999.00 "},
      {1000, "1.00 K"},
      {12340, "12.34 K"},
      {45600, "45.60 K"},
      {999999, "1000.00 K"},  // the rounding does not carry into the next suffix
      {1500000, "1.50 M"},
      {7.25e9, "7.25 B"},
      {999e12, "999.00 T"},
      {1e15, "1.00 aa"},
      {2.5e16, "25.00 aa"},
      {3e18, "3.00 ab"},
      {4.2e92, "420.00 az"},
      {2e93, "2.00 ba"},
      {std::numeric_limits<double>::max(), "179.77 dt"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CurrencyAbbreviator::Abbreviate(c.value), c.text);
  }
}

TEST_F(CurrencyAbbreviatorTest, CustomFormatShowsTheScaledNumberAtFifteenDigits) {
  // 45 600 scales to 45.599999999999994 in binary; read at 15 digits it is 45.6, as the player
  // expects.
  const std::vector<Case> cases = {
      {45600, "45.6 K"},
      {12340, "12.34 K"},
      {2.5e16, "25 aa"},
      {500, "500 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CurrencyAbbreviator::Abbreviate(c.value, "{0} {1}"), c.text);
  }
  // The placeholders may come in either order, as they are matched by number: 1 is the suffix, 0
  // the scaled amount.
  EXPECT_EQ(CurrencyAbbreviator::Abbreviate(1500000, "{1}:{0:0.0}"), "M:1.5");
}

TEST_F(CurrencyAbbreviatorTest, AmountsWithoutAnExponentAreDefined) {
  // denorm_min has exponent -324, so it stays unscaled and rounds to zero. -0.004 is still
  // negative when it is formatted, so its row also requires a result of zero to be written without
  // a minus sign.
  const std::vector<Case> cases = {
      {-0.0, "0.00 "},
      {std::numeric_limits<double>::denorm_min(), "0.00 "},
      {-0.004, "0.00 "},
      {-999, "-999.00 "},
      {-12340, "-12.34 K"},
      {-2.5e16, "-25.00 aa"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CurrencyAbbreviator::Abbreviate(c.value), c.text);
  }
  // Non-finite amounts ignore the format.
  EXPECT_EQ(CurrencyAbbreviator::Abbreviate(std::numeric_limits<double>::quiet_NaN(), "{0} {1}"), "NaN");
}

TEST_F(CurrencyAbbreviatorTest, NumbersFollowTheDeviceLanguage) {
  struct LanguageCase {
    engine::SystemLanguage language;
    double value;
    std::string text;
  };
  const std::vector<LanguageCase> cases = {
      {engine::SystemLanguage::English, 12340, "12.34 K"},
      {engine::SystemLanguage::Portuguese, 12340, "12,34 K"},
      {engine::SystemLanguage::German, 1500000, "1,50 M"},
      {engine::SystemLanguage::French, 999, "999,00 "},
      {engine::SystemLanguage::Indonesian, 3e18, "3,00 ab"},
      {engine::SystemLanguage::Japanese, 12340, "12.34 K"},
      // Names no culture: full stop for decimals.
      {engine::SystemLanguage::ChineseSimplified, 12340, "12.34 K"},
      {engine::SystemLanguage::Unknown, 12340, "12.34 K"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(engine::SystemLanguageName(c.language));
    UseLanguage(c.language);
    EXPECT_EQ(CurrencyAbbreviator::Abbreviate(c.value), c.text);
  }
}

TEST_F(CurrencyAbbreviatorTest, TheFirstCultureFoundIsKept) {
  UseLanguage(engine::SystemLanguage::ChineseSimplified);
  EXPECT_EQ(CurrencyAbbreviator::Abbreviate(12340), "12.34 K");  // nothing found, nothing kept
  // Set directly, not through UseLanguage, whose reset would hide whether the earlier miss had
  // been kept.
  engine::Application::SetSystemLanguage(engine::SystemLanguage::Portuguese);
  EXPECT_EQ(CurrencyAbbreviator::Abbreviate(12340), "12,34 K");
  // Portuguese was found and kept, so the comma stays although the language is now English.
  engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
  EXPECT_EQ(CurrencyAbbreviator::Abbreviate(12340), "12,34 K");
}

}  // namespace
}  // namespace Plumvale2::Utils
