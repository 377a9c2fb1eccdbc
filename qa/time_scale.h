#pragma once

namespace QAToolsPanel {
class QAToolsRegistry;
}

namespace QATools {

// The ten time-scale buttons of category "Time Scale".
class TimeScale {
 public:
  static constexpr const char* kCategory = "Time Scale";
  // Named as declared, though it only sets the engine's time scale.
  static void UnlockAll(float scale);
  static void Register(QAToolsPanel::QAToolsRegistry& registry);
};

}  // namespace QATools
