/*
 * Works out the fields of a tracker task from plain values, keeping no state between calls. The
 * tags come first, since whether they contain "bug" selects the description's template; Params
 * then packs the finished pieces into the request. The preselection methods return an index into
 * the given options.
 */
#include "qa/bug_report/bug_report_text.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace QATools {

namespace {

// Compared exactly, case included, so a spelling missing from the list, such as "to Do", does not
// match.
constexpr std::array<std::string_view, 10> kToDoNames{"backlog", "Backlog", "BACKLOG", "to do", "To Do",
                                                      "TO DO",   "todo",    "Todo",    "TODO",  "ToDo"};
constexpr std::array<std::string_view, 3> kNormalNames{"normal", "Normal", "NORMAL"};

// The order of the options decides, not that of the names. An empty list also gives 0, so a caller
// must check for options before indexing.
template <std::size_t N>
std::size_t FirstOf(const std::vector<std::string>& options, const std::array<std::string_view, N>& names) {
  for (std::size_t i = 0; i < options.size(); ++i)
    if (std::find(names.begin(), names.end(), options[i]) != names.end()) return i;
  return 0;
}

}  // namespace

std::vector<std::string> BugReportText::Tags(const std::vector<std::string>& tickedLabels) {
  std::vector<std::string> tags{kMarkerTag};
  for (std::string label : tickedLabels) {
    for (char& c : label)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    tags.push_back(std::move(label));
  }
  return tags;
}

// Matches lower case only, so it expects tags that have been through Tags: the label "Bug" counts
// once it is "bug".
bool BugReportText::IsBugReport(const std::vector<std::string>& tags) {
  return std::find(tags.begin(), tags.end(), "bug") != tags.end();
}

std::string BugReportText::Description(const std::string& typed, bool bugReport,
                                       const std::optional<std::string>& systemInformation) {
  if (!bugReport && !systemInformation) return typed;
  std::string description;
  if (bugReport) {
    description = "### STR:\n" "1. PassoA\n" "2. PassoB\n\n" "### O Que Ocorreu:\n" + typed + "\n\n" +
                  "### O Que Deveria ter Ocorrido:\n\n" "#### Taxa de Reprodução: X/3";
  } else {
    description = "### Description:\n" + typed;
  }
  if (systemInformation) description += "\n\n\n---\n### Game / System Attributes:\n" + *systemInformation;
  return description;
}

std::size_t BugReportText::PreselectedStatus(const std::vector<std::string>& options) {
  return FirstOf(options, kToDoNames);
}

std::size_t BugReportText::PreselectedPriority(const std::vector<std::string>& options) {
  return FirstOf(options, kNormalNames);
}

std::string BugReportText::AspectRatio(int width, int height) {
  const double longer = std::max(width, height);
  const double shorter = std::min(width, height);
  // Keeps a zero or negative side out of the division.
  if (shorter <= 0) return "< 5:4";
  const double r = longer / shorter;
  // Tested from the widest down, so the first bound reached gives the name. The bounds sit just
  // under the true ratios: 1920 by 1080 is 1.777 and passes 1.77.
  if (r >= 2.4) return "> 21:9";
  if (r >= 2.33) return "21:9";
  if (r >= 1.77) return "16:9";
  if (r >= 1.6) return "16:10";
  if (r >= 1.5) return "3:2";
  if (r >= 1.33) return "4:3";
  if (r >= 1.25) return "5:4";
  return "< 5:4";
}

TaskParams BugReportText::Params(const std::string& name, const std::string& markdownDescription,
                                 std::vector<std::string> tags, std::optional<std::string> status,
                                 std::optional<std::size_t> priorityIndex) {
  TaskParams params;
  params.name = name;
  params.markdown_description = markdownDescription;
  params.tags = std::move(tags);
  params.status = std::move(status);
  // The selector counts from 0 and the request from 1, so index 2 is sent as 3.
  params.priority = priorityIndex ? static_cast<int>(*priorityIndex) + 1 : 1;
  return params;
}

}  // namespace QATools
