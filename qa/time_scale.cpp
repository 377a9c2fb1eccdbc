/*
 * Registers one QA command under ten buttons: each row of a fixed table becomes a declaration that
 * carries its scale as the command's argument.
 */
#include "qa/time_scale.h"

#include "engine/time.h"
#include "qa/qa_tools_registry.h"

namespace QATools {

void TimeScale::UnlockAll(float scale) { engine::Time::SetTimeScale(scale); }

void TimeScale::Register(QAToolsPanel::QAToolsRegistry& registry) {
  struct Row {
    const char* label;
    float scale;
    float r, g, b;
  };
  // The rows differ only in label, argument and colour, so one command serves them all. A scale of
  // 1 brings back normal speed, and 0 stops time.
  static constexpr Row kRows[] = {
      {"time 20x", 20, 1, 1, 0.5f},       {"time 2x", 2, 1, 1, 0.5f},       {"time 5x", 5, 1, 1, 0.5f},
      {"time 100x", 100, 1, 1, 0.5f},     {"Normal Time", 1, 0.2f, 1, 0.2f}, {"time 1/2", 0.5f, 1, 1, 1},
      {"time 1/5", 0.2f, 1, 1, 1},        {"time 1/20", 0.05f, 1, 1, 1},     {"Over 1/100", 0.01f, 1, 1, 1},
      {"Stop time!", 0, 1, 0.3f, 0.3f},
  };
  std::vector<QAToolsPanel::Declaration> buttons;
  for (const Row& row : kRows) {
    QAToolsPanel::QAToolsButtonAttribute button;
    button.category = kCategory;
    button.ButtonName = row.label;
    button.Arguments = {row.scale};
    button.ColorR = row.r;
    button.ColorG = row.g;
    button.ColorB = row.b;
    buttons.push_back(button);
  }
  registry.Add("UnlockAll", &TimeScale::UnlockAll, std::move(buttons));
}

}  // namespace QATools
