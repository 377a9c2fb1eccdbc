#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "qa/tracker/task_tracker_records.h"

namespace QATools {

// What the bug-report form sends, worked out from what the tester chose: the tags, the
// description (the bug template in Portuguese, as the testers write them), the preselected
// status and priority, and the screen's aspect-ratio name for the system information.
class BugReportText {
 public:
  // The first tag of every task filed from the game.
  static constexpr const char* kMarkerTag = "plumvale-generated";

  // The marker tag, then each ticked toggle's label lower-cased, in the group's order.
  static std::vector<std::string> Tags(const std::vector<std::string>& tickedLabels);
  static bool IsBugReport(const std::vector<std::string>& tags);
  // The typed text as it is, or rebuilt from the bug template or "### Description:" when it is a
  // bug report or system information is to be added; the information follows its own heading.
  static std::string Description(const std::string& typed, bool bugReport,
                                 const std::optional<std::string>& systemInformation);
  // The first option that reads as "to do" or "backlog"; 0 when none does.
  static std::size_t PreselectedStatus(const std::vector<std::string>& options);
  // The first option that reads as "normal"; 0 when none does.
  static std::size_t PreselectedPriority(const std::vector<std::string>& options);
  // The longer side over the shorter, named after the nearest common ratio at or below it.
  static std::string AspectRatio(int width, int height);
  // The request: no plain description; status when its selector was shown; the selected
  // priority index + 1 when its selector was shown, else 1.
  static TaskParams Params(const std::string& name, const std::string& markdownDescription,
                           std::vector<std::string> tags, std::optional<std::string> status,
                           std::optional<std::size_t> priorityIndex);
};

}  // namespace QATools
