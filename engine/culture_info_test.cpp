/*
 * Checks the culture table through its public lookups: the separators expected for sixteen
 * languages, agreement between lookup by code and by English name, inputs that must find nothing,
 * and the process-wide current culture. Cultures are compared by address, so both lookups must
 * return pointers to the same stored objects. The last test changes process-wide state and puts
 * the invariant culture back before it ends.
 */
#include "engine/culture_info.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(CultureInfoTest, SeparatorsOfTheGamesLanguages) {
  struct Case {
    const char* code;
    const char* name;
    const char* englishName;
    const char* decimal;
    const char* group;
  };
  // Russian and Polish group with U+00A0, French with the narrower U+202F. Both look like a plain
  // space on screen, so they are written as escapes.
  const char* const nbsp = "\u00A0";
  const std::vector<Case> cases = {
      {"en", "en-US", "English", ".", ","},    {"pt", "pt-BR", "Portuguese", ",", "."},
      {"es", "es-ES", "Spanish", ",", "."},    {"fr", "fr-FR", "French", ",", "\u202F"},
      {"de", "de-DE", "German", ",", "."},     {"it", "it-IT", "Italian", ",", "."},
      {"ru", "ru-RU", "Russian", ",", nbsp},   {"tr", "tr-TR", "Turkish", ",", "."},
      {"ja", "ja-JP", "Japanese", ".", ","},   {"ko", "ko-KR", "Korean", ".", ","},
      {"zh", "zh-CN", "Chinese", ".", ","},    {"id", "id-ID", "Indonesian", ",", "."},
      {"pl", "pl-PL", "Polish", ",", nbsp},    {"nl", "nl-NL", "Dutch", ",", "."},
      {"ar", "ar-SA", "Arabic", ".", ","},     {"hi", "hi-IN", "Hindi", ".", ","},
  };
  for (const auto& c : cases) {
    const CultureInfo* culture = CultureInfo::ForLanguageCode(c.code);
    // An unknown code has to end the test here, because the lines below dereference the pointer.
    ASSERT_NE(culture, nullptr) << c.code;
    EXPECT_EQ(culture->Name(), c.name);
    EXPECT_EQ(culture->TwoLetterIsoLanguageName(), c.code);
    EXPECT_EQ(culture->EnglishName(), c.englishName);
    EXPECT_EQ(culture->DecimalSeparator(), c.decimal) << c.code;
    EXPECT_EQ(culture->GroupSeparator(), c.group) << c.code;
    EXPECT_EQ(CultureInfo::ForEnglishName(c.englishName), culture) << c.englishName;
  }
  // The last size repeats, so Hindi has one group of three and then twos: 1234567 is written
  // 12,34,567.
  EXPECT_EQ(CultureInfo::ForLanguageCode("hi")->GroupSizes(), (std::vector<int>{3, 2}));
}

TEST(CultureInfoTest, EveryListedCultureIsFoundByItsNameAndCode) {
  std::set<std::string> names;
  for (const auto& culture : CultureInfo::All()) {
    // insert reports false for a name already seen. Two cultures sharing an English name would
    // leave one of them out of reach of ForEnglishName.
    EXPECT_TRUE(names.insert(culture.EnglishName()).second) << culture.EnglishName();
    EXPECT_EQ(CultureInfo::ForEnglishName(culture.EnglishName()), &culture);
    EXPECT_EQ(CultureInfo::ForLanguageCode(culture.TwoLetterIsoLanguageName()), &culture);
    EXPECT_NE(culture.DecimalSeparator(), culture.GroupSeparator()) << culture.Name();
  }
}

TEST(CultureInfoTest, LookupsThatFindNothing) {
  EXPECT_EQ(CultureInfo::ForEnglishName("ChineseSimplified"), nullptr);
  EXPECT_EQ(CultureInfo::ForEnglishName("portuguese"), nullptr);
  EXPECT_EQ(CultureInfo::ForEnglishName(""), nullptr);
  EXPECT_EQ(CultureInfo::ForLanguageCode("xx"), nullptr);
  EXPECT_EQ(CultureInfo::ForLanguageCode(""), nullptr);
  // Codes are matched without case; Bokmål finds Norwegian.
  EXPECT_EQ(CultureInfo::ForLanguageCode("PT"), CultureInfo::ForEnglishName("Portuguese"));
  EXPECT_EQ(CultureInfo::ForLanguageCode("nb"), CultureInfo::ForEnglishName("Norwegian"));
}

TEST(CultureInfoTest, InvariantAndCurrent) {
  const CultureInfo& invariant = CultureInfo::Invariant();
  EXPECT_EQ(invariant.Name(), "");
  EXPECT_EQ(invariant.DecimalSeparator(), ".");
  EXPECT_EQ(invariant.GroupSeparator(), ",");
  // Holds as long as nothing earlier in the process has left another culture set.
  EXPECT_EQ(CultureInfo::Current().Name(), "");
  CultureInfo::SetCurrent(*CultureInfo::ForLanguageCode("pt"));
  EXPECT_EQ(CultureInfo::Current().Name(), "pt-BR");
  EXPECT_EQ(CultureInfo::Current().DecimalSeparator(), ",");
  CultureInfo::SetCurrent(invariant);
  EXPECT_EQ(CultureInfo::Current().Name(), "");
}

}  // namespace
}  // namespace engine
