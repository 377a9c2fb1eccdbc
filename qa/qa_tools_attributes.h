#pragma once

// The declaration records a command carries (data only; the host turns each into a row).

#include <string>
#include <variant>
#include <vector>

#include "engine/input.h"
#include "qa/arg_types.h"

namespace QAToolsPanel {

struct QAToolsBaseAttribute {
  std::string category;
};

// One button; a command may carry several, each with its own label and arguments.
struct QAToolsButtonAttribute : QAToolsBaseAttribute {
  std::string ButtonName;
  std::vector<QAValue> Arguments;
  float ColorR = 1;
  float ColorG = 1;
  float ColorB = 1;
};

// A button on the category list itself.
struct QAToolsCategoryLevelButtonAttribute : QAToolsBaseAttribute {
  std::vector<QAValue> Arguments;
};

// A text field per parameter of the command and a button to run it.
struct QAToolsInputText : QAToolsBaseAttribute {
  std::string name;
  float r = 1;
  float g = 1;
  float b = 1;
};

// A live text; the command returns it asynchronously.
struct QAToolsLabel : QAToolsBaseAttribute {
  std::vector<QAValue> Arguments;
  float UpdateFrequency = 1;
  float r = 1;
  float g = 1;
  float b = 1;
};

}  // namespace QAToolsPanel

namespace Widgets::KeyboardShortcut {
inline constexpr const char* kCategory = "Keyboard Shortcuts";
// A key that runs the command; its category is always kCategory.
struct QAToolsKeyboardShortcutAttribute {
  engine::KeyCode Key = engine::KeyCode::None;
  std::string Description;
};
}  // namespace Widgets::KeyboardShortcut

namespace Widgets::CreditsButton {
// A credit stepper: the command takes (credit id, step) and returns the credit's value.
struct QAToolsCreditsButtonAttribute : QAToolsPanel::QAToolsBaseAttribute {
  std::string CreditId;
  float UpdateFrequency = 1;
};
}  // namespace Widgets::CreditsButton

namespace QAToolsPanel {
using Declaration = std::variant<QAToolsButtonAttribute, QAToolsCategoryLevelButtonAttribute, QAToolsInputText,
                                 QAToolsLabel, Widgets::KeyboardShortcut::QAToolsKeyboardShortcutAttribute,
                                 Widgets::CreditsButton::QAToolsCreditsButtonAttribute>;

// The heading a declaration is listed under.
std::string CategoryOf(const Declaration& declaration);
}  // namespace QAToolsPanel

namespace QAToolsPanel {
// A button declaration in one expression: Button("Currency", "x 10", {10.0}, 0.9f, 0.6f, 0.9f).
inline QAToolsButtonAttribute Button(std::string category, std::string label, std::vector<QAValue> arguments = {},
                                     float r = 1, float g = 1, float b = 1) {
  QAToolsButtonAttribute button;
  button.category = std::move(category);
  button.ButtonName = std::move(label);
  button.Arguments = std::move(arguments);
  button.ColorR = r;
  button.ColorG = g;
  button.ColorB = b;
  return button;
}
}  // namespace QAToolsPanel
