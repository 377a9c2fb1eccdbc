/*
 * Keeps the registered commands in order and derives the category names from their declarations.
 */
#include "qa/qa_tools_registry.h"

#include <algorithm>

namespace QAToolsPanel {

// Shortcuts all share one fixed category. The compile-time branch keeps d.category from being
// looked up on them.
std::string CategoryOf(const Declaration& declaration) {
  return std::visit(
      [](const auto& d) -> std::string {
        if constexpr (std::is_same_v<std::decay_t<decltype(d)>,
                                     Widgets::KeyboardShortcut::QAToolsKeyboardShortcutAttribute>)
          return Widgets::KeyboardShortcut::kCategory;
        else
          return d.category;
      },
      declaration);
}

void QAToolsRegistry::Add(QAToolsCommand command) {
  commands.push_back(std::make_shared<const QAToolsCommand>(std::move(command)));
}

std::vector<std::string> QAToolsRegistry::Categories() const {
  std::vector<std::string> out;
  for (const auto& command : commands)
    for (const auto& declaration : command->declarations) {
      std::string category = CategoryOf(declaration);
      // The linear search keeps the order of first appearance: B, A, B gives B, A.
      if (std::find(out.begin(), out.end(), category) == out.end()) out.push_back(std::move(category));
    }
  return out;
}

}  // namespace QAToolsPanel
