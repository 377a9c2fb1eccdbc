#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QATools {

class ClickUpAPI;

// The template "ClickUpTool/ClickUpToolCanvas": the bug-report form on a canvas of its own above
// the QA panel, marked as a testers' object (DebugComponent). Its objects carry these names, so
// tests and the input script can work it.
class ClickUpToolCanvas {
 public:
  static constexpr const char* kTemplateName = "ClickUpTool/ClickUpToolCanvas";
  static constexpr int kSortingOrder = 2100;

  static constexpr const char* kBackground = "ClickUpToolBackground";
  static constexpr const char* kTitle = "ClickUpToolTitle";
  static constexpr const char* kCloseButton = "ClickUpCloseButton";
  static constexpr const char* kControlTab = "ClickUpControlTab";
  static constexpr const char* kLoadingTab = "ClickUpLoadingTab";
  static constexpr const char* kLoadingLabel = "ClickUpLoadingLabel";
  static constexpr const char* kRefreshButton = "ClickUpRefreshButton";
  static constexpr const char* kParentList = "ClickUpParentList";
  static constexpr const char* kTaskName = "ClickUpTaskName";
  static constexpr const char* kTaskDescription = "ClickUpTaskDescription";
  static constexpr const char* kTagsGroup = "ClickUpTagsGroup";
  // Each tag toggle is "ClickUpTag_<label>".
  static constexpr const char* kTagPrefix = "ClickUpTag_";
  static constexpr const char* kStatusSelector = "ClickUpStatusSelector";
  static constexpr const char* kPrioritySelector = "ClickUpPrioritySelector";
  static constexpr const char* kSendScreenshotToggle = "ClickUpSendScreenshotToggle";
  static constexpr const char* kIncludeSystemDescriptionToggle = "ClickUpIncludeSystemDescriptionToggle";
  static constexpr const char* kCreateTaskButton = "ClickUpCreateTaskButton";
  static constexpr const char* kStatusLabel = "ClickUpStatusLabel";

  // The tag toggles, in the group's order.
  static const std::vector<std::string>& TagLabels();

  using ApiFactory = std::function<std::shared_ptr<ClickUpAPI>()>;
  // Registers the template in the current runtime. Each form gets an API of its own from
  // `makeApi` when it is made; by default one over this machine's settings.
  static void Register(ApiFactory makeApi = {});
};

}  // namespace QATools
