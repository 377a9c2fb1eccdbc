#pragma once

namespace QAToolsPanel {
class QAToolsRegistry;
}

namespace Plumvale2::QATool {

// Category "Quests": completes, then claims, the current rank's quests through the event bus.
class QuestsQATool {
 public:
  static constexpr const char* kCategory = "Quests";
  static void PassAllCurrentLevelQuests();
  static void ClaimAllQuests();
  static void Register(QAToolsPanel::QAToolsRegistry& registry);
};

// The ads' QA command set; it has no commands.
class AdsQATools {};

}  // namespace Plumvale2::QATool
