/*
 * Checks BugReportText with plain values, so no form, tracker or engine object is set up. The
 * expected texts are written out in full, which makes a changed blank line or heading fail as
 * surely as a wrong word.
 */
#include "qa/bug_report/bug_report_text.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace QATools {
namespace {

TEST(BugReportTextTest, TicketTagsAreLowerCasedAfterTheMarkerAndBugPicksTheTemplate) {
  const auto tags = BugReportText::Tags({"Bug", "UI"});
  // The labels keep their order behind the marker.
  EXPECT_EQ(tags, (std::vector<std::string>{"plumvale-generated", "bug", "ui"}));
  EXPECT_TRUE(BugReportText::IsBugReport(tags));
  EXPECT_FALSE(BugReportText::IsBugReport(BugReportText::Tags({"Feature"})));
}

// The accented letters are spelled as UTF-8 bytes, so the comparison also pins the encoding of the
// template. The information starts with three line breaks, leaving two blank lines above the rule.
TEST(BugReportTextTest, TheDescriptionIsRebuiltByteForByte) {
  const std::string bug =
      "### STR:\n1. PassoA\n2. PassoB\n\n### O Que Ocorreu:\nIt froze\n\n### O Que Deveria ter Ocorrido:\n\n"
      "#### Taxa de Reprodu\xc3\xa7\xc3\xa3o: X/3";
  const std::string info = "\n\n\n---\n### Game / System Attributes:\n * [App] Name: P\n";
  EXPECT_EQ(BugReportText::Description("It froze", true, std::nullopt), bug);
  EXPECT_EQ(BugReportText::Description("It froze", true, " * [App] Name: P\n"), bug + info);
  EXPECT_EQ(BugReportText::Description("It froze", false, " * [App] Name: P\n"), "### Description:\nIt froze" + info);
  EXPECT_EQ(BugReportText::Description("It froze", false, std::nullopt), "It froze");
}

TEST(BugReportTextTest, StatusAndPriorityPreselection) {
  EXPECT_EQ(BugReportText::PreselectedStatus({"Open", "to do", "done"}), 1u);
  // "BACKLOG" wins over "To Do" because it stands earlier in the options. In the next case "doing"
  // is not matched, as whole options are compared.
  EXPECT_EQ(BugReportText::PreselectedStatus({"Open", "BACKLOG", "To Do"}), 1u);
  EXPECT_EQ(BugReportText::PreselectedStatus({"Open", "doing"}), 0u);
  EXPECT_EQ(BugReportText::PreselectedPriority({"urgent", "high", "Normal", "low"}), 2u);
  EXPECT_EQ(BugReportText::PreselectedPriority({"urgent"}), 0u);
}

// 1080 x 2640 is a portrait screen: 2640 / 1080 is 2.44, past the 2.4 bound. 0 x 0 must come back
// without a division.
TEST(BugReportTextTest, AspectRatioNames) {
  // 2400 x 1080 is 2.22, which the thresholds name "16:9".
  const std::vector<std::tuple<int, int, std::string>> cases = {
      {2400, 1080, "16:9"}, {1920, 1080, "16:9"}, {1024, 768, "4:3"}, {1080, 2640, "> 21:9"},
      {2520, 1080, "21:9"}, {1280, 800, "16:10"}, {1500, 1000, "3:2"}, {1280, 1024, "5:4"},
      {1000, 1000, "< 5:4"}, {0, 0, "< 5:4"},
  };
  for (const auto& [width, height, name] : cases) EXPECT_EQ(BugReportText::AspectRatio(width, height), name) << width << "x" << height;
}

TEST(BugReportTextTest, WithoutAPrioritySelectorTheTaskGoesOutWithPriorityOne) {
  const auto hidden = BugReportText::Params("Crash", "text", {"plumvale-generated"}, std::nullopt, std::nullopt);
  // A status that was not chosen is written as null rather than left out.
  EXPECT_EQ(hidden.ToJson(), R"({"name":"Crash","description":null,"markdown_description":"text",)"
                             R"("tags":["plumvale-generated"],"status":null,"priority":1})");
  EXPECT_EQ(BugReportText::Params("Crash", "text", {}, "to do", 2).priority, 3);
}

}  // namespace
}  // namespace QATools
