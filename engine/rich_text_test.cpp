/*
 * Checks the colour markup by table: each case pairs an input with the exact runs it must give,
 * compared in order and by value. Two shorter tests cover the text left once effective tags are
 * dropped and the alpha a coloured run takes from the base. The PrintTo overload makes a failed
 * comparison readable.
 */
#include "engine/rich_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

namespace engine {

// Googletest finds this by argument-dependent lookup, so it must stay in TextRun's namespace;
// moved into the anonymous one below, it would be ignored.
void PrintTo(const TextRun& run, std::ostream* os) {
  *os << "{\"" << run.text << "\", " << run.color.r << " " << run.color.g << " " << run.color.b << " "
      << run.color.a << "}";
}

namespace {

constexpr Color kBase = Color::Black();
constexpr Color kRed = Color::Red();
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kOrange = Color::FromBytes(0xff, 0xa5, 0x00);

struct Case {
  const char* text;
  std::vector<TextRun> runs;
};

TEST(RichTextTest, ParsesColourTagsAndShowsWhatIsNotOne) {
  // In the case with red left open around blue, the one closing tag pairs with the innermost open
  // tag: b turns blue, and the red tag is shown as text in the base colour.
  const Case cases[] = {
      {"plain", {{"plain", kBase}}},
      {"", {}},
      {"<color=#FF000080>half</color> red", {{"half", Color::FromBytes(255, 0, 0, 128)}, {" red", kBase}}},
      {"<color=#00ff00>lower-case hex</color>", {{"lower-case hex", Color::FromBytes(0, 255, 0)}}},
      {"a <color=red>b</color> c", {{"a ", kBase}, {"b", kRed}, {" c", kBase}}},
      {"<color=Orange>named, any case</color>", {{"named, any case", kOrange}}},
      {"<color=\"green\">quoted</color> and <color=\"#0000FF\">hex</color>",
       {{"quoted", Color::FromBytes(0, 128, 0)}, {" and ", kBase}, {"hex", kBlue}}},
      {"<color=red>a<color=blue>b</color>c</color>d", {{"a", kRed}, {"b", kBlue}, {"c", kRed}, {"d", kBase}}},
      {"<COLOR=red>x</COLOR>", {{"x", kRed}}},
      // Unclosed, stray, unknown and malformed tags are text.
      {"<color=red>open", {{"<color=red>open", kBase}}},
      {"<color=red>a<color=blue>b</color>", {{"<color=red>a", kBase}, {"b", kBlue}}},
      {"a</color>b", {{"a</color>b", kBase}}},
      {"<b>bold</b>", {{"<b>bold</b>", kBase}}},
      {"<color=#12345>x</color>", {{"<color=#12345>x</color>", kBase}}},
      {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", kBase}}},
      {"<color=reddish>x</color>", {{"<color=reddish>x</color>", kBase}}},
      {"<color=>x</color>", {{"<color=>x</color>", kBase}}},
      {"<color=\"red>x</color>", {{"<color=\"red>x</color>", kBase}}},
      {"<color=\"\">x</color>", {{"<color=\"\">x</color>", kBase}}},
      {"1 < 2 and <color=red>3</color> > 2", {{"1 < 2 and ", kBase}, {"3", kRed}, {" > 2", kBase}}},
      {"<<color=red>x</color>", {{"<", kBase}, {"x", kRed}}},
      {"trailing <", {{"trailing <", kBase}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Count and order matter too, so an unmerged neighbour or a leftover empty run fails the case.
    EXPECT_THAT(RichText::Parse(c.text, kBase), ::testing::ElementsAreArray(c.runs));
  }
}

TEST(RichTextTest, PlainTextDropsOnlyTheTagsThatTakeEffect) {
  EXPECT_EQ(RichText::PlainText("<color=#FFD700>+25</color> gold <i>x</i>"), "+25 gold <i>x</i>");
  EXPECT_EQ(RichText::PlainText("<color=red>unclosed"), "<color=red>unclosed");
}

TEST(RichTextTest, TagColourKeepsTheBaseAlpha) {
  // The tag's alpha FF is 1, so 1 * 0.25 leaves 0.25.
  const auto runs = RichText::Parse("<color=#0000FFFF>fading</color>", {1, 1, 1, 0.25f});
  // Stops the test before runs[0] could index an empty vector.
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FLOAT_EQ(runs[0].color.a, 0.25f);
  EXPECT_FLOAT_EQ(runs[0].color.b, 1);
}

}  // namespace
}  // namespace engine
