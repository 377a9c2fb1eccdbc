#include "qa/bug_report/qa_tools_click_up.h"

#include "engine/object.h"
#include "engine/templates.h"
#include "qa/bug_report/click_up_tool.h"
#include "qa/bug_report/click_up_tool_canvas.h"
#include "qa/qa_tools_registry.h"

namespace QATools {

void QAToolsClickUp::ShowClickUpPanel() {
  // One form at a time: a second would send its own requests under the first.
  if (engine::Object::FindObjectOfType<ClickUpTool>() != nullptr) return;
  engine::Templates::Instantiate(ClickUpToolCanvas::kTemplateName);
}

void QAToolsClickUp::Register(QAToolsPanel::QAToolsRegistry& registry) {
  QAToolsPanel::QAToolsCategoryLevelButtonAttribute button;
  button.category = kCategory;
  registry.Add("ShowClickUpPanel", &ShowClickUpPanel, {button});
}

}  // namespace QATools
