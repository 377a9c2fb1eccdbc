/*
 * Checks the typewriter in two ways: the markup it produces for a given number of characters,
 * asked for directly, and the calls its setter and completion event get as frames pass. The first
 * needs no stepping, because parsing happens inside ShowText; the second runs at 20 characters a
 * second in frames of 0.1 s.
 */
#include "engine/typewriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/test_harness.h"
#include "engine/time.h"

namespace engine {
namespace {

TEST(TypewriterTest, RevealsCodePointsAndKeepsTagsWhole) {
  TestHarness harness;
  auto* writer = GameObject::Create("Balloon")->AddComponent<Typewriter>();
  struct Case {
    const char* text;
    std::vector<std::string> steps;  // after 0, 1, 2, ... characters
  };
  const Case cases[] = {
      {"Hi!", {"", "H", "Hi", "Hi!"}},
      {"Ça€😀", {"", "Ç", "Ça", "Ça€", "Ça€😀"}},
      {"a<b>bc</b>d",
       {"", "a", "a<b>b</b>", "a<b>bc</b>", "a<b>bc</b>d"}},
      {"<color=#ff0000>ok</color>!", {"", "<color=#ff0000>o</color>", "<color=#ff0000>ok</color>", "<color=#ff0000>ok</color>!"}},
      {"<b><i>x</i>y</b>", {"", "<b><i>x</i></b>", "<b><i>x</i>y</b>"}},
      // Not tags: shown as they are, a character each. An unclosed tag is never closed.
      {"1 < 2", {"", "1", "1 ", "1 <", "1 < ", "1 < 2"}},
      {"<b>z", {"", "<b>z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    writer->ShowText(c.text);
    // The list includes the step with no characters, hence one less. A mismatch ends the test
    // here, before the loop can compare the wrong steps.
    ASSERT_EQ(writer->CharacterCount(), c.steps.size() - 1);
    for (std::size_t n = 0; n < c.steps.size(); ++n) EXPECT_EQ(writer->TextWithVisible(n), c.steps[n]) << n;
  }
}

TEST(TypewriterTest, TypesOnUnscaledTimeAndCompletesOnce) {
  TestHarness harness({.frameTime = 0.1});
  std::vector<std::string> shown;
  int completed = 0;
  auto* writer = GameObject::Create("Balloon")->AddComponent<Typewriter>(
      [&](const std::string& text) { shown.push_back(text); }, 20.0f);
  writer->OnComplete().Add([&] { ++completed; });
  harness.Step();  // the component starts
  // Scaled time stands still from here, so typing can advance on unscaled time alone.
  Time::SetTimeScale(0);
  writer->ShowText("abcde");
  harness.Step();  // 2 characters a frame
  EXPECT_EQ(shown.back(), "ab");
  harness.Step(2);
  Time::SetTimeScale(1);
  // Two, four, then five: the third frame is due six characters and stops at the end of the text.
  EXPECT_EQ(shown, (std::vector<std::string>{"", "ab", "abcd", "abcde"}));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(writer->IsRevealing());
  harness.Step(5);
  writer->Skip();  // nothing to skip
  EXPECT_EQ(completed, 1);

  writer->ShowText("long line");
  harness.Step();
  // Skipping after two characters shows the rest and completes at once, without waiting for a
  // frame.
  writer->Skip();
  EXPECT_EQ(shown.back(), "long line");
  EXPECT_EQ(completed, 2);
  harness.Step(10);
  // Later frames do not complete it again.
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(writer->VisibleCharacters(), 9u);
}

}  // namespace
}  // namespace engine
