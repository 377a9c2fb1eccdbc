/*
 * Tests how a Text component breaks lines, reports preferred sizes and keeps colours, using real
 * game objects under a canvas. The base measurer gives every code point the same width, so the
 * expected breaks can be counted by hand. MakeText builds a new label for each check, and one test
 * temporarily replaces the shared measurer to show that layout follows it.
 */
#include "engine/text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/test_harness.h"

namespace engine {
namespace {

using ::testing::ElementsAreArray;

// Joins the runs of each line, so wrapping can be compared without regard to where colours split
// the text. A blank line stays as an empty string.
std::vector<std::string> LineTexts(const std::vector<TextLine>& lines) {
  std::vector<std::string> texts;
  for (const TextLine& line : lines) {
    std::string s;
    for (const TextRun& run : line.runs) s += run.text;
    texts.push_back(s);
  }
  return texts;
}

class TextTest : public ::testing::Test {
 protected:
  // Font size 10 with the stand-in metric: 5 units a code point, 12 a line.
  Text* MakeText(const std::string& content, float width, bool wrap = true) {
    GameObject* go = GameObject::Create("Label", canvas_);
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(10);
    text->SetText(content);
    text->SetWrap(wrap);
    // The width is what wrapping works against; the height is the same for all labels.
    RectTransform::Of(go)->SetSizeDelta({width, 100});
    return text;
  }

  // Declared before canvas_ because members are initialised in this order, so the harness exists
  // when the canvas object is created.
  TestHarness harness_;
  GameObject* canvas_ = [] {
    GameObject* go = GameObject::Create("Canvas");
    go->AddComponent<Canvas>();
    return go;
  }();
};

// Widths are in layout units: at 5 units a code point, 40 holds eight and 20 holds four.
struct WrapCase {
  const char* text;
  float width;
  bool wrap;
  std::vector<std::string> lines;
};

TEST_F(TextTest, WrapsAtSpacesWithinTheWidthAndMeasuresPreferredSizes) {
  const WrapCase cases[] = {
      {"hello world", 100, true, {"hello world"}},
      {"hello world", 55, true, {"hello world"}},  // exactly 11 code points
      {"hello world", 40, true, {"hello", "world"}},
      {"a bb ccc dddd", 35, true, {"a bb", "ccc", "dddd"}},
      {"abcdefghij", 20, true, {"abcd", "efgh", "ij"}},  // a word longer than a line
      {"ab abcdefghij", 20, true, {"ab", "abcd", "efgh", "ij"}},
      {"a\n\nb", 100, true, {"a", "", "b"}},
      {"ends with break\n", 100, true, {"ends with break", ""}},
      {"  indented", 100, true, {"  indented"}},
      {"abc   ", 20, true, {"abc"}},  // spaces at a break are dropped
      {"hello world", 10, false, {"hello world"}},
      {"one\ntwo", 10, false, {"one", "two"}},
      {"äöü äöü", 20, true, {"äöü", "äöü"}},  // code points, not bytes
      {"", 100, true, {}},
  };
  for (const WrapCase& c : cases) {
    // Adds the text and width to a failure message, since all cases share the same assertions.
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" in " << c.width);
    Text* text = MakeText(c.text, c.width, c.wrap);
    EXPECT_THAT(LineTexts(text->Lines()), ElementsAreArray(c.lines));
    // Empty text has no lines and so a preferred height of 0.
    EXPECT_FLOAT_EQ(text->PreferredHeight(), 12.0f * static_cast<float>(c.lines.size()));
  }
  // The preferred width is that of the widest line when broken at newlines alone: "abcd" needs 4 ×
  // 5 = 20, although the label is just 10 wide.
  EXPECT_FLOAT_EQ(MakeText("ab\nabcd\nabc", 10)->PreferredWidth(), 20);
}

// The colour ends inside "world", but a change of run is no place to break: "wor" and "ld" stay on
// one line as two runs. The space at the break disappears from the lines but not from PlainText.
TEST_F(TextTest, ColourRunsSurviveWrapping) {
  Text* text = MakeText("<color=red>hello wor</color>ld", 40);
  const auto lines = text->Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0].runs, ElementsAreArray({TextRun{"hello", Color::Red()}}));
  EXPECT_THAT(lines[1].runs, ElementsAreArray({TextRun{"wor", Color::Red()}, TextRun{"ld", Color::Black()}}));
  EXPECT_EQ(text->PlainText(), "hello world");
  // With rich text off the tags count as ordinary characters, so the text as set must still be
  // available.
  text->SetSupportRichText(false);
  EXPECT_EQ(text->PlainText(), "<color=red>hello wor</color>ld");
}

// Wide glyphs and tall lines, as a real font could have.
class WideMeasurer : public TextMeasurer {
 public:
  // 10 units a code point at font size 10, twice the base class's width.
  float Width(std::string_view utf8, float fontSize) const override {
    return static_cast<float>(CodePoints(utf8)) * fontSize;
  }
  float LineHeight(float fontSize) const override { return 2 * fontSize; }
};

TEST_F(TextTest, AnInstalledMeasurerDecidesWrapAndHeight) {
  // Restores the base measurer in its destructor, so the shared setting is undone even if the
  // block is left early.
  struct Installed {
    Installed() { TextMeasurer::Set(std::make_shared<WideMeasurer>()); }
    ~Installed() { TextMeasurer::Set(nullptr); }
  };
  Text* text = MakeText("hello world", 55);
  {
    Installed wide;
    // "hello" takes 50 of the 55 units, while the whole text would need 110. Two lines of 20 give
    // the height of 40.
    EXPECT_THAT(LineTexts(text->Lines()), ElementsAreArray({"hello", "world"}));
    EXPECT_FLOAT_EQ(text->PreferredHeight(), 40);
  }
  // The same label, made before the swap, must fit on one line again (11 × 5 = 55), so lines from
  // the wide measurer may not linger.
  EXPECT_THAT(LineTexts(text->Lines()), ElementsAreArray({"hello world"}));
}

}  // namespace
}  // namespace engine
