#pragma once

namespace QAToolsPanel {
class QAToolsRegistry;
}

namespace QATools {

// The QA category "ClickUp": one button on the category list that opens the bug-report form.
class QAToolsClickUp {
 public:
  static constexpr const char* kCategory = "ClickUp";

  // Makes the form from its template, unless one is open already.
  static void ShowClickUpPanel();
  static void Register(QAToolsPanel::QAToolsRegistry& registry);
};

}  // namespace QATools
